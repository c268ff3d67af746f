// Following a run from a host: the match and line callbacks with the table
// lines they report, stopping a run from a callback, and the query calls
// answered from inside the callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "query_table_run.h"

namespace vel {
namespace {

using test::TableRun;

// What the callbacks of this thread do; set per test.
struct Follower {
  std::vector<std::string> events; // "M4" for a match at line 4, "L6" for a line
  // A hook left empty means the callback only records the event and lets the run go on.
  std::function<int32_t(TableHandle, int32_t)> onMatch;
  std::function<int32_t(TableHandle, int32_t)> onLine;
};
// The callbacks receive just a handle and a line, so they find the current test through this
// pointer. It must be set whenever an attached table runs.
thread_local Follower *follower = nullptr;

int32_t matchCallback(TableHandle handle, int32_t line) {
  // The event is recorded before the hook is asked, so a match that stops the run still appears in
  // the list.
  follower->events.push_back("M" + std::to_string(line));
  return follower->onMatch ? follower->onMatch(handle, line) : 1;
}

int32_t lineCallback(TableHandle handle, int32_t line) {
  follower->events.push_back("L" + std::to_string(line));
  return follower->onLine ? follower->onLine(handle, line) : 1;
}

class Following : public ::testing::Test {
protected:
  void SetUp() override { follower = &follow; }
  void TearDown() override { follower = nullptr; }
  void attach(const TableRun &run) {
    ASSERT_EQ(VelSetDebugCallbacks(run.handle(), matchCallback, lineCallback), 0);
  }
  Follower follow;
};

// The store is asked for with a null handle and found by its name alone. The buffer is filled with
// zeros and the result is cut at the first of them, so an unanswered query reads as an empty
// string.
std::string storeText(const char *name, uint32_t size = 256) {
  std::string buffer(size, '\0');
  VelQueryStore(nullptr, name, buffer.data(), size);
  return buffer.c_str();
}

// Feeds one text to VelGetBuffer and then ends.
thread_local std::string pendingInput;
// Hands over at most size bytes and removes them from the pending text. When nothing is left it
// returns 0, which ends the input.
int32_t giveInputOnce(char *buffer, int32_t size, int32_t *) {
  const int32_t n = std::min<int32_t>(size, static_cast<int32_t>(pendingInput.size()));
  std::copy_n(pendingInput.data(), n, buffer);
  pendingInput.erase(0, n);
  return n;
}

TEST_F(Following, MatchesReportTheirLineAndLinesOnlyWhenExecutionMoves) {
  TableRun run("begin > store(s) 'B' endstore\n" // 1
               "  set(flag)\n"                   // 2
               "group(main)\n"                   // 3
               "'a' > 'A'\n"                     // 4
               "'b' > 'B1'\n"                    // 5
               "  'B2'\n"                        // 6
               "'c' > do(d)\n"                   // 7
               "define(d) > 'D'\n"               // 8
               "'e' > 'E' 'E'\n");               // 9
  attach(run);
  EXPECT_EQ(run.process("abcea"), "AB1B2DEEA");
  EXPECT_EQ(follow.events,
            (std::vector<std::string>{"L1", "L2", "M4", "M5", "L6", "M7", "L8", "M9", "M4"}));
}

TEST_F(Following, EitherCallbackMayBeLeftOut) {
  TableRun run("begin > 'x'\n'a' > 'A'\n  'B'\n");
  ASSERT_EQ(VelSetDebugCallbacks(run.handle(), matchCallback, nullptr), 0);
  EXPECT_EQ(run.process("a"), "xAB");
  EXPECT_EQ(follow.events, (std::vector<std::string>{"M2"}));
  follow.events.clear();
  ASSERT_EQ(VelSetDebugCallbacks(run.handle(), nullptr, lineCallback), 0);
  EXPECT_EQ(run.process("a"), "xAB");
  // Without a match callback the line of the match is reported as an ordinary line, so L2 takes
  // the place of M2. L1 appears because process reinitialises the table for its second run, which
  // executes the begin section again with the callback still in place.
  EXPECT_EQ(follow.events, (std::vector<std::string>{"L1", "L2", "L3"}));
}

TEST_F(Following, NullHandleIsRefusedWithMessage76) {
  test::MessageBoxRecorder boxes;
  EXPECT_EQ(VelSetDebugCallbacks(nullptr, matchCallback, lineCallback), -1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "VelSetErrorCallBack was passed NULL handle.  Call VEL with valid handle!\n");
}

// A 0 from the match callback stops the run before that replacement; the
// stores stay as the earlier replacements left them.
TEST_F(Following, AZeroFromTheMatchCallbackStopsTheRun) {
  TableRun run("'a' > incr(n) 'x'\n");
  attach(run);
  int matches = 0;
  // The third of the four matches returns 0 before its own replacement runs, so incr has been
  // executed twice and n holds 2.
  follow.onMatch = [&](TableHandle, int32_t) { return ++matches == 3 ? 0 : 1; };
  pendingInput = "aaaa";
  ASSERT_EQ(VelSetUpInputFilter(run.handle(), giveInputOnce, 0), 0);
  char output[64];
  int32_t length = sizeof output;
  EXPECT_EQ(VelGetBuffer(run.handle(), output, &length), -1);
  EXPECT_EQ(storeText("n"), "2");
  EXPECT_EQ(matches, 3);
}

TEST_F(Following, AZeroFromTheLineCallbackStopsTheRun) {
  TableRun run("'a' > incr(n)\n  incr(n)\n");
  attach(run);
  follow.onLine = [](TableHandle, int32_t) { return 0; };
  int32_t result = 0;
  run.process("a", &result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(storeText("n"), "1");
}

// A replacement that fills the output area is suspended and resumed by the
// next call: neither callback is called again for the line it stood on.
TEST_F(Following, NoRepeatedCallAfterResumption) {
  TableRun run("'a' > begin 'xxxxxxxxxx' incr(n) ifneq(n) '3000' repeat endif end\n"
               "  'done'\n");
  attach(run);
  pendingInput = "a";
  ASSERT_EQ(VelSetUpInputFilter(run.handle(), giveInputOnce, 0), 0);
  std::string all;
  int32_t result = 0;
  int calls = 0;
  do {
    char output[1024];
    int32_t length = sizeof output;
    result = VelGetBuffer(run.handle(), output, &length);
    ASSERT_GE(result, 0);
    all.append(output, length);
    ++calls;
  } while (result == 0);
  EXPECT_GT(calls, 2);
  EXPECT_EQ(all, std::string(30000, 'x') + "done");
  EXPECT_EQ(follow.events, (std::vector<std::string>{"M1", "L2"}));
}

TEST_F(Following, InputQueryShowsTheMatchAndWhatFollows) {
  TableRun run("'abc' > 'X'\n");
  attach(run);
  int32_t matched = -1;
  std::string shown;
  follow.onMatch = [&](TableHandle handle, int32_t) {
    char buffer[64];
    // The result is the length of the match, 3 for abc, while the buffer also shows the input
    // after it. The x before the match has already been passed and is not shown.
    matched = VelQueryInput(handle, buffer, 63);
    shown = buffer;
    return 1;
  };
  EXPECT_EQ(run.process("xabcdef"), "xXdef");
  EXPECT_EQ(matched, 3);
  EXPECT_EQ(shown, "abcdef");
}

TEST_F(Following, OutputQueryShowsTheNewestOutput) {
  TableRun run("'a' > 'abcdefghijklmnopqrstuvwxy'\n'b' > 'Z'\n");
  attach(run);
  std::string shown;
  int32_t length = -1;
  follow.onMatch = [&](TableHandle handle, int32_t line) {
    if (line == 2) {
      // The size given does not count the terminating zero, so the buffer is one byte larger. Of
      // the 25 letters written, the newest ten are p to y.
      char buffer[11];
      length = VelQueryOutput(handle, buffer, 10);
      shown = buffer;
    }
    return 1;
  };
  EXPECT_EQ(run.process("ab"), "abcdefghijklmnopqrstuvwxyZ");
  EXPECT_EQ(length, 10);
  EXPECT_EQ(shown, "pqrstuvwxy");
}

TEST_F(Following, GroupStoreAndSwitchQueriesDuringARun) {
  TableRun run("begin > use(main, sub)\n"
               "group(main)\n"
               "'a' > set(seen) store(target) 'x'\n"
               "group(sub)\n"
               "'b' > endstore 'B'\n");
  char buffer[64];
  EXPECT_EQ(VelGetActiveGroups(run.handle(), buffer, sizeof buffer), 15);
  EXPECT_STREQ(buffer, "begin statement");
  attach(run);
  std::vector<std::string> seen;
  // The callback runs before the replacement of its match. At a the store is still none and the
  // switch 0; what that replacement sets is seen first at b, where target is open and the switch
  // is 1.
  follow.onMatch = [&](TableHandle handle, int32_t) {
    char text[64];
    seen.push_back(std::to_string(VelGetActiveGroups(handle, text, sizeof text)) + ":" + text);
    VelGetActiveStore(handle, text, sizeof text);
    seen.push_back(text);
    seen.push_back(std::to_string(VelQuerySwitch(handle, "seen")));
    return 1;
  };
  // The x goes into the store target, which stays open until the endstore at b, so only B reaches
  // the output.
  EXPECT_EQ(run.process("ab"), "B");
  EXPECT_EQ(seen,
            (std::vector<std::string>{"9:main sub ", "none", "0", "9:main sub ", "target", "1"}));
  EXPECT_EQ(storeText("target"), "x");
}

// Watching a store from a callback must not change what the run writes:
// the pending capital of a caseless match stays for the output.
TEST_F(Following, StoreQueryDoesNotChangeTheRun) {
  // The capital of Apple is waiting to be applied when the callback reads the store. If the query
  // used it up, watched would be Pear and the output pear.
  TableRun run("begin > caseless store(s) 'pear' endstore\n"
               "'apple' > 'pear'\n");
  attach(run);
  std::string watched;
  follow.onMatch = [&](TableHandle, int32_t) {
    watched = storeText("s");
    return 1;
  };
  EXPECT_EQ(run.process("Apple"), "Pear");
  EXPECT_EQ(watched, "pear");
}

TEST_F(Following, PredefinedStoresShowTheirValues) {
  TableRun run("'a' > out(velversionmajor) out(velversionminor) out(velcurrenttime)\n");
  char buffer[52];
  EXPECT_EQ(VelQueryStore(run.handle(), "velversionmajor", buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "8");
  EXPECT_EQ(VelQueryStore(run.handle(), "velversionminor", buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "1.7");
  EXPECT_EQ(VelQueryStore(run.handle(), "velcurrenttime", buffer, sizeof buffer), 8);
  const std::string output = run.process("a");
  // The major version takes 1 character, the minor 3 and the time 8. The time starts at index 4,
  // which puts its colons at 6 and 9; its digits are not compared because they change with the
  // clock.
  ASSERT_EQ(output.size(), 12u);
  EXPECT_EQ(output.substr(0, 4), "81.7");
  EXPECT_EQ(output[6], ':');
  EXPECT_EQ(output[9], ':');
}

TEST(QueryAfterUnload, NothingIsLeftToQuery) {
  TableHandle handle = nullptr;
  test::MessageBoxRecorder boxes;
  ASSERT_GE(VelLoadTableFromBuffer("'a' > store(s) 'x'\n", &handle), 0);
  ASSERT_EQ(VelUnloadTable(handle), 0);
  // The buffer starts with a visible character, so the check below shows that the query writes an
  // empty string and does not leave the buffer as it was.
  char buffer[16] = "#";
  EXPECT_EQ(VelQueryStore(handle, "s", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(VelGetActiveStore(handle, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "none");
}

} // namespace
} // namespace vel
