// The compile driver: the line table, usage warnings, table size limits and
// running out of memory while loading.
#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace vel::test {
namespace {

TEST(LineTable, EntriesPerLine) {
  struct Case {
    std::string table;
    std::vector<uint32_t> entries;
  } cases[] = {
      // Empty lines take the entry of the line after them.
      {"'a' > 'b'\n\n'c' > 'd'\n", {1, 5, 5, 9}},
      {"'a' > 'b'\n'c' > 'd'\n   \n'e' > 'f'\n", {1, 5, 9, 9, 13}},
      // A comment line gets the offset of the code that follows it.
      {"c comment\n'a' > 'b'\n", {0, 1, 5}},
      // A line without a wedge starts where its code goes.
      {"'a' > 'b'\n'c'\n'd' > 'e'\n", {1, 4, 6, 10}},
      {"begin > caseless\n'a' > 'b'\n", {1, 3, 7}},
      {"", {1}},
      {"\n\n", {1, 1, 1}},
  };
  for (const Case &c : cases) {
    LoadedTable t(c.table);
    ASSERT_EQ(t.result, 0) << c.table;
    EXPECT_EQ(t.state().lineTable, c.entries) << c.table;
  }
}

TEST(LineTable, GrowsPast32766Lines) {
  std::string table;
  for (int i = 0; i < 40000; ++i)
    table += i % 4 == 0 ? "'a' > 'b'\n" : i % 4 == 1 ? "c note\n" : i % 4 == 2 ? "\n" : "'c'\n";
  LoadedTable t(table);
  ASSERT_EQ(t.result, 0);
  const EngineState &s = t.state();
  ASSERT_EQ(s.lineTable.size(), 40001u);
  EXPECT_EQ(s.lineTable.back(), s.code.size());
  // The last change stands on line 39,997; its replacement runs on to 40,000.
  const int32_t lastChange = s.changeList.back();
  EXPECT_EQ(lineOfPosition(s.lineTable, lastChange), 39997);
  EXPECT_EQ(lineOfPosition(s.lineTable, static_cast<int32_t>(s.code.size()) - 2), 40000);
}

TEST(UsageWarnings, ReferencedButNeverAssigned) {
  LoadedTable ok("'a' > out(s1) if(w1) use(g1) do(d1) out(s2) store(s3) out(s3) set(w2) if(w2)\n"
                 "'b' > out(velcurrentdate) ifeq(velversionmajor) 'x' out(velcurrentdatex)\n"
                 "group(g2)\n'c' > incl(g2) do(d2)\ndefine(d2) > 'z'\n");
  ASSERT_EQ(ok.result, 0);
  EXPECT_EQ(ok.messages(), "WARNING: Store s1 used but never stored into\n"
                           "WARNING: Store s2 used but never stored into\n"
                           "WARNING: Switch w1 tested but never set or cleared\n"
                           "WARNING: use(g1) encountered, but group never defined\n"
                           "WARNING: do(d1) used but never defined\n");
  EXPECT_EQ(ok.boxes.boxes()[0].style, VEL_MB_OKCANCEL | VEL_MB_ICONINFORMATION);
}

TEST(UsageWarnings, CancelEndsTheLoad) {
  MessageBoxRecorder boxes(VEL_IDCANCEL);
  TableHandle handle = reinterpret_cast<TableHandle>(1);
  EXPECT_EQ(VelLoadTableFromBuffer("'a' > out(s)\n", &handle), -1);
  EXPECT_EQ(handle, nullptr);
}

TEST(TableSize, TooLargeForTheCodeRoom) {
  // About 8,500 lines of 490 code words each pass 4,194,304 words.
  const std::string line = "'a' > '" + std::string(490, 'x') + "'\n";
  std::string table;
  table.reserve(line.size() * 8600);
  for (int i = 0; i < 8600; ++i)
    table += line;
  LoadedTable t(table + "'b' > bogus\n");
  EXPECT_EQ(t.result, -2);
  EXPECT_EQ(t.errors.size(), 1u); // the lines go on being compiled
  EXPECT_EQ(t.messages(), "?VEL-E-Table too large.\n"
                          "VelLoadTable encountered VEL error.  Fix problem and rerun!\n");
}

TEST(Memory, NoRoomForTheTableCode) {
  MessageBoxRecorder boxes;
  setAllocationLimitForTesting(1 << 20); // the code room needs 8 MiB
  TableHandle handle = reinterpret_cast<TableHandle>(1);
  const int32_t result = VelLoadTableFromBuffer("'a' > 'b'\n", &handle);
  setAllocationLimitForTesting(0);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(boxes.allText(), "Not enough memory\n  (your font file is probably too big)\n");
}

} // namespace
} // namespace vel::test
