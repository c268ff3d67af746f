// Store growth and overflow, the store stack, and the back buffer ring.
#include <gtest/gtest.h>

#include "executor/output.h"
#include "executor/stores.h"
#include "interface/api_guard.h"
#include "interface/table_handle.h"
#include "test_support.h"

namespace vel {
namespace {

// A bare handle state with run buffers and a store area of `cells` cells,
// and an output area that collects what leaves the back buffer.
class StoreFixture : public ::testing::Test {
protected:
  // The table must be made current first, since the later lines and the tests reach its state
  // through ws().
  void SetUp() override {
    makeCurrent(&table_.state, &table_);
    ensureRunBuffers(ws());
    useStoreArea(4096);
    EngineState &s = ws();
    s.outputArea = output_;
    s.outputCapacity = sizeof output_;
    s.binary = true;
  }
  // Runs before the fixture's members are destroyed, so the working state is cleared while table_
  // still exists.
  void TearDown() override { clearWorkingState(&table_); }

  // Zeroing every begin and end leaves all stores empty and without room, so a test can call this
  // again to start over with a smaller area.
  void useStoreArea(size_t cells) {
    EngineState &s = ws();
    s.storeArea.assign(cells, 0);
    s.storeBegin.fill(0);
    s.storeEnd.fill(0);
  }
  static std::string text(int32_t store) {
    std::string t;
    for (Cell c : storeCells(ws(), store))
      t += static_cast<char>(c);
    return t;
  }
  // The cast through uint8_t keeps a char above 127 from turning into a negative value before it
  // becomes a cell.
  static void emit(const std::string &t) {
    for (char c : t)
      emitCell(ws(), static_cast<uint8_t>(c));
  }

  VelTable table_;
  char output_[64] = {};
};

TEST_F(StoreFixture, StoresGrowInTenCellStepsAndKeepTheirNeighbours) {
  startStoring(ws(), 2, false);
  emit("later");
  startStoring(ws(), 1, false);
  emit("0123456789abc"); // needs a second step of room
  stopStoring(ws());
  EXPECT_EQ(text(1), "0123456789abc");
  EXPECT_EQ(text(2), "later");
  // Thirteen cells need two steps of ten, so store 2 now begins 20 cells after store 1, with its
  // text moved along intact.
  EXPECT_EQ(ws().storeBegin[2] - ws().storeBegin[1], 20);
  startStoring(ws(), 1, true);
  emit("d");
  EXPECT_EQ(text(1), "0123456789abcd");
  startStoring(ws(), 1, false); // store empties, its room stays
  EXPECT_EQ(text(1), "");
  EXPECT_EQ(ws().storeBegin[2] - ws().storeBegin[1], 20);
}

TEST_F(StoreFixture, FullAreaReportsMessage4OnceUntilTheNextStoreCommand) {
  test::MessageBoxRecorder boxes;
  useStoreArea(40);
  ws().names[Stores].entries.push_back({"big", 3, 2});
  startStoring(ws(), 3, false);
  emit(std::string(40, 'x'));
  std::string reports = boxes.allText();
  EXPECT_EQ(reports, "Storage overflow of store big\n");
  // Room goes from 10 to 20 to 30 cells; then only 10 of the 40 are free, so the last ten x are
  // dropped.
  EXPECT_EQ(text(3).size(), 30u); // a room grows while 11 cells stay free
  startStoring(ws(), 4, true);    // append does not re-arm the report
  emit("y");
  EXPECT_EQ(boxes.boxes().size(), 1u);
  // Starting without append arms the report again. Store 5 has no entry in the name list, so the
  // message gives its number.
  startStoring(ws(), 5, false);
  emit("z");
  EXPECT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[1].text, "Storage overflow of store 5\n");
}

TEST_F(StoreFixture, StoreStackSavesTenContextsAndReportsOverAndUnderflow) {
  test::MessageBoxRecorder boxes;
  popStore(ws());
  EXPECT_EQ(boxes.allText(),
            "Warning, store() content stack underflow.  Current storage context not restored.\n");
  boxes.clear();
  for (int32_t store = 1; store <= 10; ++store) {
    startStoring(ws(), store, false);
    pushStore(ws());
  }
  startStoring(ws(), 11, false);
  pushStore(ws());
  EXPECT_EQ(boxes.allText(),
            "Warning, store() content stack overflow.  Current storage context not saved.\n");
  // The eleventh push saved nothing, so the first pop brings back store 10, the last context that
  // was saved.
  popStore(ws());
  EXPECT_EQ(ws().activeStore, 10);
  popStore(ws());
  EXPECT_EQ(ws().activeStore, 9);
}

TEST_F(StoreFixture, OutsCopiesAStoreIntoTheActiveOneAndOutWritesItToOutput) {
  startStoring(ws(), 1, false);
  emit("ab");
  startStoring(ws(), 2, false);
  outputStore(ws(), 1);
  // The copy must stop at the length the store had when it began, or it would chase its own
  // growing end.
  outputStore(ws(), 2); // a store copied into itself doubles once
  EXPECT_EQ(text(2), "abab");
  // While a store is active, out writes into it and nothing reaches the back buffer.
  EXPECT_TRUE(backBufferEmpty(ws()));
  stopStoring(ws());
  outputStore(ws(), 2);
  EXPECT_EQ(backBufferCount(ws()), 4);
}

TEST_F(StoreFixture, PredefinedStoreShowsItsValueUntilStoredInto) {
  ws().predefinedStoreKind[7] = 3;
  EXPECT_EQ(storeText(ws(), 7), std::vector<Cell>{'8'});
  // From here the store's own cells replace the predefined value, giving x and not 8x.
  startStoring(ws(), 7, false);
  emit("x");
  EXPECT_EQ(storeText(ws(), 7), std::vector<Cell>{'x'});
}

TEST_F(StoreFixture, BackBufferHolds19999CellsAndPassesTheOldestOn) {
  for (int i = 0; i < 19999; ++i)
    emitCell(ws(), static_cast<Cell>('a' + i % 26));
  EXPECT_EQ(backBufferCount(ws()), 19999);
  EXPECT_EQ(ws().outputCount, 0);
  // One cell too many pushes out the cell written at i = 0, an 'a'; the count stays at 19999.
  emitCell(ws(), '!');
  EXPECT_EQ(backBufferCount(ws()), 19999);
  ASSERT_EQ(ws().outputCount, 1);
  EXPECT_EQ(output_[0], 'a');
}

} // namespace
} // namespace vel
