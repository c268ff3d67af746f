// The runaway guard: a million matches in a row that do not get past the
// furthest input position reached end the run with a message naming the
// table line of the last: 143 when all matched nothing (a change that
// matches again and again at one input position), 144 for loops that move
// back over what they wrote. A table that does so fewer times is not
// stopped. Every way of calling and every way through the match loop (the
// fast ways on and off, a match callback set) keeps the guard.
#include <gtest/gtest.h>

#include <algorithm>

#include "executor/executor.h"
#include "executor/plain_run.h"
#include "run_support.h"

namespace vel::test {
namespace {

struct RunawayCase {
  const char *name;
  const char *table;
  int line;         // the table line the message names
  int number = 143; // the message
};

void PrintTo(const RunawayCase &c, std::ostream *os) { *os << c.name; }

const RunawayCase kRunaways[] = {
    {"endfile alone, writing at the end", "'a' > 'A'\nendfile > 'END' nl\n", 2},
    {"an empty search side", "c a comment\n'' > 'x'\n", 2},
    {"a lookahead without a character", "begin > store(v) 'ab' endstore\nfol(v) > '.'\n", 2},
    {"cont of an empty store", "'q' > 'Q'\n'r' > 'R'\ncont(e) > '-'\n", 3},
    {"a replacement that moves input on and back", "'' > fwd(1) back(1)\n", 1},
    {"a change that writes itself and more back", "'a' > 'aa' back(2)\n", 1, 144},
    {"two changes that move back over each other's output",
     "'a' > 'b' back(1)\n'b' > 'a' back(1)\n", 1, 144},
    {"a replacement that appends to a store and moves back",
     "'a' > 'a' append(s) endstore back(1)\n", 1, 144},
};

std::string messageFor(int line, int number) {
  return "?VEL-F-The change on table line " + std::to_string(line) + " matched 1000000 times" +
         (number == 143 ? " in a row without consuming input"
                        : " in a row without getting further in the input") +
         "; processing stopped\n";
}

// Fails the test unless `handle`'s last run reported the runaway message
// `number` once, last (but for its processing call's own failure message),
// and, with 143, nothing else.
void expectRunawayReported(int line, int number = 143) {
  std::vector<int> numbers = reportNumbers();
  ASSERT_FALSE(numbers.empty());
  if (numbers.back() != number)
    numbers.pop_back(); // the processing call's own failure message
  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(numbers.back(), number);
  EXPECT_EQ(std::count(numbers.begin(), numbers.end(), number), 1);
  if (number == 143) {
    EXPECT_EQ(numbers.size(), 1u);
  }
  EXPECT_EQ(reports()[numbers.size() - 1].text, messageFor(line, number));
}

class Runaway : public ::testing::TestWithParam<RunawayCase> {};

TEST_P(Runaway, EndsTheRunWithTheMessageNamingTheLine) {
  const RunawayCase &c = GetParam();
  LoadedTable table(c.table);
  ASSERT_NE(table.handle(), nullptr);
  recordReports(table);
  EXPECT_EQ(runTable(table, "ab", CallWay::GetBuffer), "<failed>");
  expectRunawayReported(c.line, c.number);
}

INSTANTIATE_TEST_SUITE_P(Tables, Runaway, ::testing::ValuesIn(kRunaways));

// The end-of-input trap and a ping-pong behind plain changes on every way
// of calling, through the general walk alone and with a match callback
// (the debugger's way). Little output is written, so that one buffer
// holds the output of the whole run.
TEST(Runaway, IsStoppedOnEveryWayOfCallingAndEveryPath) {
  const RunawayCase traps[] = {
      {"endfile alone", "'a' > 'A'\nendfile > set(s)\n", 2, 143},
      {"ping-pong", "'x' > 'X'\n'a' > 'b' back(1)\n'b' > 'a' back(1)\n", 2, 144},
  };
  for (const RunawayCase &trap : traps) {
    LoadedTable table(trap.table);
    ASSERT_NE(table.handle(), nullptr);
    for (CallWay way : {CallWay::ProcessBuffer, CallWay::MultiProcessBuffer, CallWay::GetBuffer,
                        CallWay::PutBuffer}) {
      for (int path = 0; path < 3; ++path) {
        SCOPED_TRACE(std::string(trap.name) + " " + callWayName(way) + " path " +
                     std::to_string(path));
        setPlainRunsForTesting(path != 1);
        setUnmatchedRunsForTesting(path != 1);
        VelSetDebugCallbacks(
            table, path == 2 ? +[](TableHandle, int32_t) -> int32_t { return 1; } : nullptr,
            nullptr);
        recordReports(table);
        EXPECT_EQ(runTable(table, "xxa", way, 7, 512), "<failed>");
        expectRunawayReported(trap.line, trap.number);
      }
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
