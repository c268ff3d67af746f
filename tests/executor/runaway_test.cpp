// The runaway guard: a change that matches nothing, again and again at one
// input position, ends the run after a million such matches with message
// 143 naming its table line; a table that does so fewer times is not
// stopped. Every way of calling and every way through the match loop
// (the fast ways on and off, a match callback set) keeps the guard.
#include <gtest/gtest.h>

#include "executor/executor.h"
#include "executor/plain_run.h"
#include "run_support.h"

namespace vel::test {
namespace {

struct RunawayCase {
  const char *name;
  const char *table;
  int line; // the table line message 143 names
};

void PrintTo(const RunawayCase &c, std::ostream *os) { *os << c.name; }

const RunawayCase kRunaways[] = {
    {"endfile alone, writing at the end", "'a' > 'A'\nendfile > 'END' nl\n", 2},
    {"an empty search side", "c a comment\n'' > 'x'\n", 2},
    {"a lookahead without a character", "begin > store(v) 'ab' endstore\nfol(v) > '.'\n", 2},
    {"cont of an empty store", "'q' > 'Q'\n'r' > 'R'\ncont(e) > '-'\n", 3},
    {"a replacement that moves input on and back", "'' > fwd(1) back(1)\n", 1},
};

std::string messageFor(int line) {
  return "?VEL-F-The change on table line " + std::to_string(line) +
         " matched 1000000 times in a row without consuming input; processing stopped\n";
}

// Fails the test unless `handle`'s last run reported message 143 (and
// perhaps its processing call's own failure message) and nothing else.
void expectRunawayReported(int line) {
  std::vector<int> numbers = reportNumbers();
  ASSERT_FALSE(numbers.empty());
  if (numbers.back() != 143)
    numbers.pop_back(); // the processing call's own failure message
  EXPECT_EQ(numbers, std::vector<int>{143});
  ASSERT_FALSE(reports().empty());
  EXPECT_EQ(reports()[0].text, messageFor(line));
}

class Runaway : public ::testing::TestWithParam<RunawayCase> {};

TEST_P(Runaway, EndsTheRunWithTheMessageNamingTheLine) {
  const RunawayCase &c = GetParam();
  LoadedTable table(c.table);
  ASSERT_NE(table.handle(), nullptr);
  recordReports(table);
  EXPECT_EQ(runTable(table, "ab", CallWay::GetBuffer), "<failed>");
  expectRunawayReported(c.line);
}

INSTANTIATE_TEST_SUITE_P(Tables, Runaway, ::testing::ValuesIn(kRunaways));

// The end-of-input trap on every way of calling, through the general walk
// alone and with a match callback (the debugger's way). The replacement
// writes nothing, so that one buffer holds the output of the whole run.
TEST(Runaway, IsStoppedOnEveryWayOfCallingAndEveryPath) {
  LoadedTable table("'a' > 'A'\nendfile > set(s)\n");
  ASSERT_NE(table.handle(), nullptr);
  for (CallWay way : {CallWay::ProcessBuffer, CallWay::MultiProcessBuffer, CallWay::GetBuffer,
                      CallWay::PutBuffer}) {
    for (int path = 0; path < 3; ++path) {
      SCOPED_TRACE(std::string(callWayName(way)) + " path " + std::to_string(path));
      setPlainRunsForTesting(path != 1);
      setUnmatchedRunsForTesting(path != 1);
      VelSetDebugCallbacks(
          table, path == 2 ? +[](TableHandle, int32_t) -> int32_t { return 1; } : nullptr, nullptr);
      recordReports(table);
      EXPECT_EQ(runTable(table, "xa", way, 7, 512), "<failed>");
      expectRunawayReported(2);
    }
  }
  setPlainRunsForTesting(true);
  setUnmatchedRunsForTesting(true);
}

// 999,999 matches of length zero at each position, then the cell is
// passed on; at the end of the input the same, then fwd ends processing.
TEST(Runaway, ATableThatRepeatsFewerTimesRunsToItsEnd) {
  const char *counting = "begin > store(n) '0' endstore\n"
                         "'' > incr(n) ifeq(n) '999999' begin store(n) '0' endstore fwd(1) end\n";
  LoadedTable table(counting);
  ASSERT_NE(table.handle(), nullptr);
  recordReports(table);
  EXPECT_EQ(runTable(table, "xy", CallWay::GetBuffer), "xy");
  EXPECT_TRUE(reports().empty());
}

TEST(Runaway, TheMillionthMatchInARowIsTheOneStopped) {
  const char *counting = "begin > store(n) '0' endstore\n"
                         "'' > incr(n) ifeq(n) '1000000' begin store(n) '0' endstore fwd(1) end\n";
  LoadedTable table(counting);
  ASSERT_NE(table.handle(), nullptr);
  recordReports(table);
  EXPECT_EQ(runTable(table, "xy", CallWay::GetBuffer), "<failed>");
  expectRunawayReported(2);
}

} // namespace
} // namespace vel::test
