// copyTable(), the tool's way to more handles for a table compiled once:
// a copy runs like a fresh load of the same table, the two never share run
// state, and the source is checked like an exported call's handle.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "interface/table_copy.h"
#include "interface/table_handle.h"
#include "test_support.h"

namespace vel {
namespace {

std::string readText(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The output of a run over the whole input in one call, or "failed". Not
// VelProcessBuffer, which reinitialises first and so empties the
// predefined stores.
std::string processed(TableHandle handle, const std::string &input) {
  std::vector<char> output(input.size() * 8 + 4096);
  int32_t length = static_cast<int32_t>(output.size());
  if (VelMultiProcessBuffer(handle, input.data(), static_cast<int32_t>(input.size()), 1,
                            output.data(), &length) != 1)
    return "failed";
  return std::string(output.data(), static_cast<size_t>(length));
}

// The same after VelReinitializeTable.
std::string reprocessed(TableHandle handle, const std::string &input) {
  if (VelReinitializeTable(handle) != 0)
    return "failed";
  return processed(handle, input);
}

struct CopyCase {
  const char *what;
  std::string table;
  std::string input;
  bool utf8 = false; // set on the source before it is copied
};

std::vector<CopyCase> copyCases() {
  const std::string examples = std::string(VELORA_SOURCE_DIR) + "/examples/";
  std::vector<CopyCase> cases = {
      {"binary keeps carriage returns", "begin > binary\n'a' > 'b'\n", "a\r\naz", false},
      {"caseless", "begin > caseless\n'apple' > 'pear'\n", "Apple apple APPLE", false},
      {"unsorted", "begin > unsorted\n'ab' > 'X'\n'abc' > 'Y'\n", "abcd", false},
      {"doublebyte", "begin > doublebyte(x81,x40) store(s) '\x82\xa0'\nany(s) > '<' dup '>'\n",
       "\x82\xa0\x82 ", false},
      {"predefined stores", "'v' > out(velversionmajor) '.' out(velversionminor)\n", "v v", false},
      {"stores, groups and defines",
       "begin > store(n) '0' use(main)\ngroup(main)\n'a' > add(n) '1' do(show)\n"
       "define(show) > out(n)\n",
       "aaa", false},
  };
  // A hundred changes that begin alike make a long candidate list, which
  // the index narrows by the cells that follow.
  std::string alike;
  for (char third = 'c'; third <= 'l'; ++third)
    for (char fourth = 'c'; fourth <= 'l'; ++fourth)
      alike += std::string("'ab") + third + fourth + "' > '" + fourth + third + "'\n";
  cases.push_back({"a long candidate list", alike, "abcd abce abzz abll abl x", false});
  for (const char *name : {"greek-latin", "typography", "wordcount", "mask-names"}) {
    const std::string folder = examples + name + "/";
    cases.push_back({name, readText(folder + name + ".vlt"), readText(folder + "input.txt"),
                     std::string(name) == "mask-names"});
  }
  return cases;
}

TEST(TableCopy, RunsLikeAFreshLoadOfTheSameTable) {
  for (const CopyCase &c : copyCases()) {
    TableHandle fresh = nullptr, source = nullptr, copy = nullptr;
    const int32_t loaded = VelLoadTableFromBuffer(c.table.c_str(), &fresh);
    ASSERT_GE(loaded, 0) << c.what;
    ASSERT_EQ(VelLoadTableFromBuffer(c.table.c_str(), &source), loaded) << c.what;
    if (c.utf8) {
      VelSetUTF8Encoding(fresh, 1);
      VelSetUTF8Encoding(source, 1);
    }
    ASSERT_EQ(copyTable(source, &copy), loaded) << c.what;
    ASSERT_NE(copy, nullptr) << c.what;
    // The copy goes first: a fresh handle gives predefined stores only on
    // its first run, and so must the copy.
    const std::string expected = processed(fresh, c.input);
    EXPECT_NE(expected, "failed") << c.what;
    EXPECT_EQ(processed(copy, c.input), expected) << c.what;
    EXPECT_EQ(processed(source, c.input), expected) << c.what << ": the source is untouched";
    EXPECT_EQ(VelUnloadTable(source), 0);
    EXPECT_EQ(reprocessed(copy, c.input), reprocessed(fresh, c.input))
        << c.what << ": the copy outlives its source";
    EXPECT_EQ(VelUnloadTable(copy), 0);
    EXPECT_EQ(VelUnloadTable(fresh), 0);
  }
}

TEST(TableCopy, StartsWithoutTheSourcesCallbacks) {
  test::MessageBoxRecorder boxes;
  TableHandle source = nullptr, copy = nullptr;
  ASSERT_EQ(VelLoadTableFromBuffer("'a' > store(s) dup endstore outs(s)\n", &source), 0);
  ASSERT_EQ(VelSetDebugCallbacks(
                source, [](TableHandle, int32_t) { return 0; }, nullptr),
            0);
  ASSERT_EQ(copyTable(source, &copy), 0);
  EXPECT_EQ(processed(copy, "aa"), "aa") << "no stopping match callback in the copy";
  EXPECT_EQ(processed(source, "a"), "failed");
  EXPECT_EQ(VelUnloadTable(copy), 0);
  EXPECT_EQ(VelUnloadTable(source), 0);
}

thread_local int32_t copiedInUse = 5;
thread_local TableHandle copyMadeInUse = nullptr;
int32_t copyFromMatch(TableHandle handle, int32_t) {
  copiedInUse = copyTable(handle, &copyMadeInUse);
  return 1;
}

TEST(TableCopy, RefusesWhatIsNoLoadedTableAndATableInUse) {
  test::MessageBoxRecorder boxes;
  VelTable neverLoaded;
  TableHandle unloaded = nullptr;
  ASSERT_EQ(VelLoadTableFromBuffer("'a' > 'b'\n", &unloaded), 0);
  ASSERT_EQ(VelUnloadTable(unloaded), 0);
  for (TableHandle source : {static_cast<TableHandle>(nullptr), &neverLoaded, unloaded}) {
    TableHandle copy = &neverLoaded;
    EXPECT_EQ(copyTable(source, &copy), -1);
    EXPECT_EQ(copy, nullptr);
  }
  TableHandle source = nullptr;
  ASSERT_EQ(VelLoadTableFromBuffer("'a' > 'b'\n", &source), 0);
  EXPECT_EQ(copyTable(source, nullptr), -1);
  ASSERT_EQ(VelSetDebugCallbacks(source, copyFromMatch, nullptr), 0);
  EXPECT_EQ(processed(source, "a"), "b");
  EXPECT_EQ(copiedInUse, -1);
  EXPECT_EQ(copyMadeInUse, nullptr);
  EXPECT_EQ(VelUnloadTable(source), 0);
}

// As the tool uses it: copies made one at a time under a lock, each run on
// its own thread while the others run.
TEST(TableCopy, CopiesRunOnSeveralThreadsAtOnce) {
  const std::string table =
      readText(std::string(VELORA_SOURCE_DIR) + "/examples/greek-latin/greek-latin.vlt");
  const std::string input =
      readText(std::string(VELORA_SOURCE_DIR) + "/examples/greek-latin/input.txt");
  TableHandle source = nullptr;
  ASSERT_EQ(VelLoadTableFromBuffer(table.c_str(), &source), 0);
  TableHandle reference = nullptr;
  ASSERT_EQ(copyTable(source, &reference), 0);
  const std::string expected = processed(reference, input);
  ASSERT_NE(expected, "failed");
  VelUnloadTable(reference);

  std::mutex sourceLock;
  constexpr int kThreads = 6, kRunsEach = 5;
  std::vector<std::string> outputs(kThreads * kRunsEach);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int run = 0; run < kRunsEach; ++run) {
        TableHandle copy = nullptr;
        {
          std::lock_guard<std::mutex> hold(sourceLock);
          if (copyTable(source, &copy) != 0)
            continue;
        }
        outputs[static_cast<size_t>(t * kRunsEach + run)] = processed(copy, input);
        VelUnloadTable(copy);
      }
    });
  for (std::thread &thread : threads)
    thread.join();
  for (const std::string &output : outputs)
    EXPECT_EQ(output, expected);
  EXPECT_EQ(VelUnloadTable(source), 0);
}

} // namespace
} // namespace vel
