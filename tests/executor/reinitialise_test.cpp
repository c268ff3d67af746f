// Reinitialisation between runs: the store area a run filled comes back
// empty and zeroed, and its size follows what can be had at that moment.
#include <gtest/gtest.h>

#include <algorithm>

#include "interface/table_handle.h"
#include "run_support.h"

namespace vel::test {
namespace {

// Fills two stores in the begin section and grows one of them with the
// input, so that the run leaves rooms and cells all over the area's start.
const char *const kStoringTable = "begin > store(a) 'first' store(b) 'second' endstore\n"
                                  "'x' > append(b) 'yy' endstore out(b)\n";

bool allZero(const EngineState &s) {
  return std::all_of(s.storeArea.begin(), s.storeArea.end(), [](Cell c) { return c == 0; });
}

TEST(Reinitialise, StoreAreaComesBackEmptyAndZeroed) {
  LoadedTable table(kStoringTable);
  const std::string input(100, 'x');
  const std::string first = processOnce(table, input);
  ASSERT_NE(first, "<failed>");
  EngineState &s = table.handle()->state;
  ASSERT_GT(s.storeBegin[kStoreSlots - 1], 200); // the run grew store b's room
  ASSERT_EQ(VelReinitializeTable(table), 0);
  EXPECT_TRUE(allZero(s));
  EXPECT_TRUE(
      std::all_of(s.storeBegin.begin(), s.storeBegin.end(), [](int32_t b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(s.storeEnd.begin(), s.storeEnd.end(), [](int32_t e) { return e == 0; }));
  EXPECT_EQ(s.storeArea.size(), static_cast<size_t>(kMaxStoreAreaBytes / 2));
  // Each call of the one-buffer way reinitialises: the same output again.
  EXPECT_EQ(processOnce(table, input), first);
}

TEST(Reinitialise, StoreAreaSizeIsFoundAgain) {
  LoadedTable table(kStoringTable);
  EngineState &s = table.handle()->state;
  ASSERT_EQ(s.storeArea.size(), static_cast<size_t>(kMaxStoreAreaBytes / 2));
  setAllocationLimitForTesting(100000);
  const int32_t smaller = VelReinitializeTable(table);
  setAllocationLimitForTesting(0);
  ASSERT_EQ(smaller, 0);
  EXPECT_EQ(s.storeArea.size(), static_cast<size_t>((100000 - 4096) / 2));
  EXPECT_EQ(processOnce(table, "ax"), "asecondyy");
  ASSERT_EQ(VelReinitializeTable(table), 0);
  EXPECT_EQ(s.storeArea.size(), static_cast<size_t>(kMaxStoreAreaBytes / 2));
  EXPECT_TRUE(allZero(s));
}

} // namespace
} // namespace vel::test
