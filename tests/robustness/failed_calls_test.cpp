// Calls that fail under hostile tables: a table that never ends stopped by
// the progress callback, a Cancel answer in a message box, a fatal error.
// Each call returns -1, nothing is written outside the output, and the
// handle runs again after VelReinitializeTable.
#include <gtest/gtest.h>

#include "hostile_run.h"
#include "test_support.h"

namespace vel::test {
namespace {

thread_local int progressCalls = 0;

int32_t stopAfterFewCalls(TableHandle, int32_t) { return ++progressCalls < 5 ? 1 : 0; }

// '!' starts a loop that neither reads nor writes; '?' one that writes
// without end.
const char kRunaway[] = "'!' > begin repeat\n'?' > begin 'x' repeat\n'a' > 'b'\n";

TEST(FailedCalls, ARunawayTableIsStoppedInEveryWay) {
  HostileTable table(kRunaway);
  ASSERT_NE(table.handle(), nullptr);
  for (const char *input : {"a!a", "a?a"}) {
    for (Way way : kAllWays) {
      progressCalls = 0;
      ASSERT_EQ(VelSetProgressCallback(table, stopAfterFewCalls, 1000), 0);
      const WayRun stopped = runWay(table, input, way, 1024, 4096);
      const bool refused = input[1] == '?' && way == Way::OneShot; // output too large
      EXPECT_FALSE(stopped.succeeded) << input << ", " << wayName(way);
      EXPECT_EQ(stopped.result, -1) << input << ", " << wayName(way);
      EXPECT_EQ(progressCalls, refused ? progressCalls : 5) << input << ", " << wayName(way);
      ASSERT_EQ(VelSetProgressCallback(table, nullptr, 0), 0);
      const WayRun again = runWay(table, "aaa", way);
      EXPECT_TRUE(again.succeeded) << wayName(way);
      EXPECT_EQ(again.output, "bbb") << wayName(way);
    }
  }
}

// Without an error callback a message is a box; Cancel ends the call.
TEST(FailedCalls, CancelInAMessageBoxEndsTheCall) {
  HostileTable table("'d' > decr(n)\n'a' > 'b'\n");
  ASSERT_NE(table.handle(), nullptr);
  ASSERT_EQ(VelSetErrorCallBack(table, nullptr), 0);
  MessageBoxRecorder boxes(VEL_IDCANCEL);
  for (Way way : kAllWays) {
    boxes.clear();
    boxes.setAnswer(VEL_IDCANCEL);
    const WayRun cancelled = runWay(table, "ada", way);
    EXPECT_EQ(cancelled.result, -1) << wayName(way);
    ASSERT_FALSE(boxes.boxes().empty()) << wayName(way);
    EXPECT_EQ(boxes.boxes()[0].text, "Warning, cannot decr new variable, it is not decremented\n");
    EXPECT_EQ(boxes.boxes()[0].caption, "VEL - Velora");
    boxes.setAnswer(VEL_IDOK);
    const WayRun again = runWay(table, "ada", way);
    EXPECT_TRUE(again.succeeded) << wayName(way);
    EXPECT_EQ(again.output, "bb") << wayName(way);
  }
}

// A replacement that leaves no group active is fatal (message 50); the
// stores keep what the run had put in them.
TEST(FailedCalls, AFatalErrorKeepsTheStateAndTheHandle) {
  HostileTable table("'s' > store(kept) 'yes' endstore\n'x' > excl(1)\n'a' > 'b'\n");
  ASSERT_NE(table.handle(), nullptr);
  for (Way way : kAllWays) {
    const WayRun fatal = runWay(table, "asxa", way);
    EXPECT_EQ(fatal.result, -1) << wayName(way);
    ASSERT_FALSE(fatal.messages.empty()) << wayName(way);
    EXPECT_EQ(fatal.messages.back().number, 50) << wayName(way);
    char kept[8];
    EXPECT_EQ(VelQueryStore(table, "kept", kept, sizeof kept), 3) << wayName(way);
    const WayRun again = runWay(table, "aa", way);
    EXPECT_TRUE(again.succeeded) << wayName(way);
    EXPECT_EQ(again.output, "bb") << wayName(way);
  }
}

// Hostile tables and inputs, with the host's hooks set, write nothing to
// standard output or standard error: everything reaches the host through
// its output buffers, its callbacks and its message box handler.
TEST(FailedCalls, NothingIsWrittenOutsideTheOutput) {
  struct Case {
    const char *table;
    std::string input;
  } const cases[] = {
      {"begin > utf8 store(v) 'é' endstore\nany(v) > backu(3) omitu(9)\n", "\xC3\xC3\xA9\xFF"},
      {"'a' > back(1000) fwd(1000) omit(1000)\n", std::string(5000, 'a')},
      {"'a' > decr(n) excl(g) 0d300\n", "aaa"},
      {"define(r) > do(r) do(r)\n'a' > do(r)\n", "a"},
      {"'a' > font\n", "a"},
  };
  std::string written;
  std::vector<MessageBox> shown;
  {
    StandardStreamsWatch watch;
    for (const auto &c : cases) {
      HostileTable table(c.table); // its load records its own boxes
      if (!table.handle())
        continue;
      MessageBoxRecorder boxes;
      VelSetErrorCallBack(table, nullptr); // messages as boxes
      for (Way way : kAllWays)
        runWay(table, c.input, way, 3, 7);
      shown.insert(shown.end(), boxes.boxes().begin(), boxes.boxes().end());
    }
    written = watch.written();
  }
  EXPECT_TRUE(written.empty()) << written;
  EXPECT_FALSE(shown.empty());
  for (const MessageBox &box : shown)
    EXPECT_EQ(box.caption, "VEL - Velora") << box.text;
}

} // namespace
} // namespace vel::test
