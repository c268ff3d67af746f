// The progress callback bounds the time a table can run between two of its
// calls, whatever the table does: a single command that moves or compares
// a large store counts one unit per cell, so a host that stops a runaway
// table is called back after about the interval it asked for, not after
// minutes.
#include <gtest/gtest.h>

#include <string>

#include "hostile_run.h"
#include "interface/table_handle.h"

namespace vel::test {
namespace {

// A begin section that doubles store `a` 16 times to 131,072 cells of x
// (and leaves the same in `b`), then sets the switch built.
const std::string kDoubling =
    "begin > store(a) 'xx' endstore\n"
    "  begin store(b) outs(a) outs(a) endstore store(a) outs(b) endstore\n"
    "  incr(n) ifneq(n) '16' repeat endif end\n";
const std::string kBuild = kDoubling + "  set(built)\n";
constexpr int32_t kBuiltCells = 131072;
constexpr int32_t kInterval = 1000;

thread_local int callsAfterBuilt = 0;

// Lets the begin section build its stores, then stops the run at the first
// call after that.
int32_t stopOnceBuilt(TableHandle handle, int32_t) {
  if (!VelQuerySwitch(handle, "built"))
    return 1;
  ++callsAfterBuilt;
  return 0;
}

void stopOnceBuiltEvery(TableHandle handle, int32_t interval) {
  callsAfterBuilt = 0;
  ASSERT_EQ(VelSetProgressCallback(handle, stopOnceBuilt, interval), 0);
}

TEST(WorkBudget, TheBuildItselfIsCounted) {
  HostileTable table(kBuild + "'q' > out(a)\n");
  ASSERT_NE(table.handle(), nullptr);
  char length[16];
  ASSERT_EQ(VelSetProgressCallback(table, nullptr, 0), 0);
  const WayRun run = runWay(table, "q", Way::OneShot);
  ASSERT_TRUE(run.succeeded);
  EXPECT_EQ(run.output.size(), static_cast<size_t>(kBuiltCells));
  EXPECT_EQ(VelQueryStore(table, "n", length, sizeof length), 2);
}

// outs of a large store, again and again: output reaches the host only as
// fast as the budget allows.
TEST(WorkBudget, WritingALargeStoreCountsItsCells) {
  HostileTable table(kBuild + "'q' > begin outs(a) repeat\n");
  ASSERT_NE(table.handle(), nullptr);
  stopOnceBuiltEvery(table, kInterval);
  const WayRun run = runWay(table, "q", Way::PushCallback);
  EXPECT_EQ(run.result, -1);
  EXPECT_EQ(callsAfterBuilt, 1);
  EXPECT_LT(run.output.size(), 4u * kInterval) << "output before the run was stopped";
}

// Storing a large store into an earlier one moves the later rooms at every
// growth; the moves count too, so the run stops inside the one outs.
TEST(WorkBudget, GrowingAStoreCountsTheCellsItMoves) {
  HostileTable table(kBuild + "'q' > store(1) outs(a) endstore\n");
  ASSERT_NE(table.handle(), nullptr);
  stopOnceBuiltEvery(table, kInterval);
  EXPECT_EQ(runWay(table, "q", Way::OneShot).result, -1);
  EXPECT_EQ(callsAfterBuilt, 1);
  const EngineState &s = table.handle()->state;
  EXPECT_LT(s.storeEnd[1] - s.storeBegin[1], 1000) << "cells stored before the run was stopped";
}

thread_local int inputCalls = 0;
thread_local int inputLeft = 0;

int32_t oneByteAtATime(char *buffer, int32_t, int32_t *) {
  if (inputLeft == 0)
    return 0;
  --inputLeft;
  ++inputCalls;
  buffer[0] = 'q';
  return 1;
}

// any(a) looks through the whole store at every position; the search
// counts, so the run stops after a few positions, not after thousands.
TEST(WorkBudget, SearchingALargeStoreCountsItsCells) {
  HostileTable table(kBuild + "  append(a) 'q' endstore\nany(a) > 'y'\n");
  ASSERT_NE(table.handle(), nullptr);
  ASSERT_EQ(VelReinitializeTable(table), 0);
  inputCalls = 0;
  inputLeft = 20000;
  ASSERT_EQ(VelSetUpInputFilter(table, oneByteAtATime, 0), 0);
  stopOnceBuiltEvery(table, kInterval);
  char out[256];
  int32_t length = sizeof out;
  EXPECT_EQ(VelGetBuffer(table, out, &length), -1);
  EXPECT_EQ(callsAfterBuilt, 1);
  // The window reads up to 495 bytes ahead before the first position.
  EXPECT_LT(inputCalls, 600) << "input read before the run was stopped";
}

// ifsubset compares every cell of one store with another store: the
// comparison is counted by the cells it looks at, and it looks at each
// cell a bounded number of times.
TEST(WorkBudget, ComparingLargeStoresCountsTheirCells) {
  HostileTable table(kDoubling +
                     "  store(y) 'yy' endstore\n"
                     "  begin store(z) outs(y) outs(y) endstore store(y) outs(z) endstore\n"
                     "  incr(m) ifneq(m) '16' repeat endif end\n"
                     "  append(y) 'x' endstore set(built)\n"
                     "'q' > begin incr(k) ifsubset(a) cont(y) endif repeat end\n");
  ASSERT_NE(table.handle(), nullptr);
  stopOnceBuiltEvery(table, kInterval);
  EXPECT_EQ(runWay(table, "q", Way::OneShot).result, -1);
  EXPECT_EQ(callsAfterBuilt, 1);
  char loops[16];
  ASSERT_GT(VelQueryStore(table, "k", loops, sizeof loops), 0);
  EXPECT_LE(std::stoi(loops), 2) << "comparisons before the run was stopped";
}

} // namespace
} // namespace vel::test
