// Handles own their state; activation makes it the working state; aborts
// unwind to the innermost exported call; the store area size rule.
#include <gtest/gtest.h>

#include <thread>

#include "base/engine_abort.h"
#include "interface/api_guard.h"
#include "interface/table_handle.h"
#include "table/handle_registry.h"
#include "test_support.h"

namespace vel {
namespace {

// Both handles are made with new and registered because VelUnloadTable, not delete, ends them.
TEST(Activation, MakesEachHandlesOwnStateCurrent) {
  auto *first = new VelTable;
  auto *second = new VelTable;
  registerHandle(first);
  registerHandle(second);
  ASSERT_TRUE(activate(first));
  ws().activeStore = 7;
  ASSERT_TRUE(activate(second));
  // A new state starts at 0; a 7 here would mean that the two handles share one state.
  EXPECT_EQ(ws().activeStore, 0);
  ws().activeStore = 9;
  EXPECT_EQ(activeHandle(), second);
  ASSERT_TRUE(activate(first));
  EXPECT_EQ(ws().activeStore, 7);
  // Read through the handle while first is current: the 9 written through ws() must have landed in
  // second's own state.
  EXPECT_EQ(second->state.activeStore, 9);
  // first is current at this point, so its unload must also clear the working state; second is
  // then unloaded without being activated again.
  EXPECT_EQ(VelUnloadTable(first), 0);
  EXPECT_EQ(workingState(), nullptr); // nothing to query after an unload
  EXPECT_EQ(VelUnloadTable(second), 0);
}

TEST(Activation, NullHandleReportsMessage66AndTouchesNothing) {
  test::MessageBoxRecorder boxes;
  EXPECT_FALSE(activate(nullptr));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "VEL restore state was passed NULL handle.  Call VEL with valid handle!\n");
}

TEST(Activation, WorkingStateIsPerThread) {
  VelTable table;
  makeCurrent(&table.state, &table);
  // Starts as non-null, so that the null found below can only come from the other thread's write.
  EngineState *seenOnOtherThread = &table.state;
  std::thread([&] { seenOnOtherThread = workingState(); }).join();
  EXPECT_EQ(seenOnOtherThread, nullptr);
  EXPECT_EQ(workingState(), &table.state);
  // The table lives on the stack: without this the thread's working state would point at a dead
  // object once the test returns.
  clearWorkingState(&table);
}

TEST(Release, FreesEveryBlockAndCanRunTwice) {
  VelTable table;
  makeCurrent(&table.state, &table);
  ensureRunBuffers(ws());
  EngineState &s = ws();
  EXPECT_TRUE(s.backBuffer.allocated());
  EXPECT_EQ(s.backBuffer.slot(123), ' ');
  EXPECT_EQ(s.inputWindow.size(), static_cast<size_t>(kInputWindowCells));
  // Filled by hand so that the checks for emptiness after the release have something to prove.
  s.names[Stores].entries.push_back({"a", 1000, 1});
  s.lineTable.assign(10, 0);
  s.auxOutput.assign(4096, 0);
  EXPECT_EQ(releaseState(ws()), 0);
  EXPECT_FALSE(s.backBuffer.allocated());
  EXPECT_TRUE(s.inputWindow.empty());
  EXPECT_TRUE(s.names[Stores].entries.empty());
  EXPECT_TRUE(s.lineTable.empty());
  EXPECT_TRUE(s.auxOutput.empty());
  EXPECT_EQ(releaseState(ws()), 0);
  clearWorkingState(&table);
}

// abortRun leaves the inner lambda at once, the inner guardedCall turns that into its failure
// value -1, and the outer lambda carries on to return 5.
TEST(AbortFrame, UnwindsToTheInnermostCall) {
  std::vector<std::string> trace;
  const int32_t outer = guardedCall(-1, [&] {
    AbortFrame frame;
    const int32_t inner = guardedCall(-1, [&] {
      AbortFrame innerFrame;
      abortRun(1);
      trace.push_back("inner went on");
      return 0;
    });
    trace.push_back("inner returned " + std::to_string(inner));
    // The end of the inner frame must leave the outer one in force, or a later abort in the outer
    // call would have nowhere to unwind to.
    EXPECT_TRUE(abortFrameSet());
    return 5;
  });
  EXPECT_EQ(outer, 5);
  EXPECT_EQ(trace, std::vector<std::string>{"inner returned -1"});
  EXPECT_FALSE(abortFrameSet());
}

// The thrown int is not a std::exception, so catching that type alone would not be enough. The
// lambdas state their return type because a body that only throws would deduce void.
TEST(AbortFrame, NoExceptionLeavesAGuardedCall) {
  EXPECT_EQ(guardedCall(-1, []() -> int32_t { throw std::runtime_error("x"); }), -1);
  EXPECT_EQ(guardedCall(-1, []() -> int32_t { throw 42; }), -1);
}

class StoreAreaSize : public ::testing::Test {
protected:
  void SetUp() override { makeCurrent(&table_.state, &table_); }
  void TearDown() override {
    // The limit is not held in the fixture, so it is put back to 0 here, or it would carry over
    // into later tests.
    setAllocationLimitForTesting(0);
    clearWorkingState(&table_);
  }
  VelTable table_;
};

TEST_F(StoreAreaSize, IsTheFullSizeWhenItCanBeHad) { EXPECT_EQ(storeAreaSize(), 4194303); }

TEST_F(StoreAreaSize, IsTheLargestObtainableLess4096) {
  setAllocationLimitForTesting(100000);
  // 95904 bytes: the 4096 are held back from what can be had.
  EXPECT_EQ(storeAreaSize(), 100000 - 4096);
}

TEST_F(StoreAreaSize, FailsWithMessage37WhenNoMoreThan4096Bytes) {
  test::MessageBoxRecorder boxes;
  // The boundary case: 4096 less the 4096 held back leaves nothing, so the call aborts and
  // guardedCall gives -1.
  setAllocationLimitForTesting(4096);
  EXPECT_EQ(guardedCall(-1,
                        [] {
                          AbortFrame frame;
                          return storeAreaSize();
                        }),
            -1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Only 4096 bytes available to be allocated.  More is needed!\n");
}

TEST_F(StoreAreaSize, RunBuffersThatCannotBeHadGiveMessage36) {
  test::MessageBoxRecorder boxes;
  setAllocationLimitForTesting(1000);
  EXPECT_EQ(guardedCall(-1,
                        [] {
                          AbortFrame frame;
                          ensureRunBuffers(ws());
                          // Reached only when the buffers were obtained; the expected -1 therefore
                          // shows that the abort came from ensureRunBuffers.
                          return 0;
                        }),
            -1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Not enough memory\n  (your font file is probably too big)\n");
}

} // namespace
} // namespace vel
