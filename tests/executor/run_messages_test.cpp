// The messages a run reports, what follows them, and the calls that stop
// a run: fatal errors, debug callbacks and the progress callback.
#include <gtest/gtest.h>

#include "interface/table_handle.h"
#include "run_support.h"

namespace vel::test {
namespace {

struct MessageCase {
  const char *name;
  const char *table;
  const char *input;
  std::vector<int> messages;
  const char *firstText; // the text of the first message
  const char *output;    // "<failed>" when the run is stopped
};

void PrintTo(const MessageCase &c, std::ostream *os) { *os << c.name; }

class RunMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(RunMessages, AreReportedAndTheRunGoesOnOrStops) {
  const MessageCase &c = GetParam();
  LoadedTable table(c.table);
  ASSERT_NE(table.handle(), nullptr);
  recordReports(table);
  const std::string output = processOnce(table, c.input);
  std::vector<int> numbers = reportNumbers();
  if (!numbers.empty() && numbers.back() == 84)
    numbers.pop_back(); // VelProcessBuffer's own failure message
  EXPECT_EQ(numbers, c.messages);
  if (!reports().empty()) {
    EXPECT_EQ(reports()[0].text, c.firstText);
  }
  EXPECT_EQ(output, c.output);
}

const MessageCase kMessages[] = {
    {"excl of a group that is not active",
     "'a' > excl(other) 'b'\ngroup(other)\n'x' > 'y'\n",
     "a",
     {2},
     "Warning, group other excluded but not active\n",
     "b"},
    {"a 26th group",
     "begin > use(g1,g2,g3,g4,g5,g6,g7,g8,g9,g10,g11,g12,g13,g14,g15,g16,g17,"
     "g18,g19,g20,g21,g22,g23,g24,g25,g26)\ngroup(g1)\n'a' > 'b'\n",
     "a",
     {5},
     "?VEL-E-Use of more than 25 groups\n",
     "b"},
    {"the only group is empty",
     "begin > 'x'\n",
     "ab",
     {23},
     "?VEL-WARNING: defaulting to empty group 1\n",
     "xab"},
    {"a table without changes",
     "",
     "ab",
     {136},
     "?VEL-W-Change Table is empty: No changes will be made to file.\n",
     "ab"},
    {"no group after the begin section",
     "begin > use(a) excl(a) incl(a) excl(a)\n'a' > 'b'\n",
     "a",
     {50},
     "FATAL ERROR!\nexcl command in group 0 removes all active groups\n",
     "<failed>"},
    {"a replacement removes every group",
     "group(main)\n'a' > excl(main)\n",
     "xa",
     {50},
     "FATAL ERROR!\nexcl command in group main removes all active groups\n",
     "<failed>"},
    {"a group command inside a replacement",
     "'a' > 'b' group(two) 'c'\ngroup(two)\n'q' > 'r'\n",
     "a",
     {41},
     "?VEL-E-Group command not in front of change\n",
     "bc"},
    {"do nested deeper than ten",
     "'a' > do(d)\ndefine(d) > 'x' do(d)\n",
     "a",
     {42},
     "?VEL-E-Do nested deeper than 10\n",
     "xxxxxxxxxx"},
    {"do of a define without body",
     "'a' > do(nothing) 'b'\n",
     "a",
     {26},
     "?VEL-E-No definition for do(nothing)\n",
     "b"},
    {"eleven prec in a row",
     "'z' prec(s) prec(s) prec(s) prec(s) prec(s) prec(s) prec(s) "
     "prec(s) prec(s) prec(s) prec(s) > 'Z'\n",
     "z",
     {51},
     "Too many prec()'s in succession, using only the first 10",
     "z"},
    {"back at the very start", "'a' > back(1) 'b'\n", "a", {0}, "?VEL-E-Backed up too far\n", "b"},
    {"back while storing an empty store",
     "'a' > store(s) back(1) endstore 'b'\n",
     "a",
     {11},
     "?VEL-E-Backed too far storing\n",
     "b"},
    {"begin-only commands elsewhere",
     "'a' > caseless binary doublebyte unsorted utf8 'b'\n",
     "a",
     {45, 46, 47, 48, 139},
     "?VEL-E-'caseless' command not in begin section\n",
     "b"},
    {"a begin section that ends processing needs no group",
     "begin > 'x' endfile\n'a' > 'b'\n",
     "aaa",
     {},
     "",
     "x"},
    {"caseless and utf8 with doublebyte",
     "begin > doublebyte(x81,x40) caseless utf8\n'a' > 'b'\n",
     "a",
     {1, 140},
     "VEL-Warning caseless ignored, incompatible with doublebyte\n\n",
     "b"},
};
INSTANTIATE_TEST_SUITE_P(Runs, RunMessages, ::testing::ValuesIn(kMessages));

TEST(StoreOverflow, IsReportedOnceAndLaterStoresStaySilentUntilTheNextStore) {
  // Fill the store area (over two million cells) by doubling a store; b
  // then overflows silently, c (after its store command) reports again.
  LoadedTable table("begin > store(a) 'x' endstore\n"
                    "'go' > begin append(a) outs(a) endstore incr(n) ifneq(n) '25' repeat endif "
                    "append(b) 'y' endstore store(c) 'z' endstore out(c)\n");
  recordReports(table);
  EXPECT_EQ(processOnce(table, "go"), "");
  EXPECT_EQ(reportNumbers(), (std::vector<int>{4, 4}));
  EXPECT_EQ(reports()[0].text, "Storage overflow of store a\n");
  EXPECT_EQ(reports()[1].text, "Storage overflow of store c\n");
}

TEST(AuxOutput, ThatCannotBeMadeIsAFatalError) {
  // out(s) passes 20 cells on in one command, beyond a full area.
  LoadedTable table("begin > store(s) 'bbbbbbbbbbbbbbbbbbbb' endstore\n'a' > out(s)\n");
  recordReports(table);
  const std::string input(1001, 'a'); // output leaves the back buffer
  char out[10];
  int32_t length = sizeof out;
  setAllocationLimitForTesting(kAuxInitialSize - 1);
  const int32_t result = VelMultiProcessBuffer(table, input.data(),
                                               static_cast<int32_t>(input.size()), 1, out, &length);
  setAllocationLimitForTesting(0);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(length, 0);
  ASSERT_GE(reports().size(), 2u);
  EXPECT_EQ(reportNumbers().front(), 61);
  EXPECT_EQ(reportNumbers().back(), 110);
  EXPECT_EQ(VelReinitializeTable(table), -1); // the handle must be loaded again
}

TEST(ProgressCallback, StopsATableThatLoopsForever) {
  LoadedTable table("'a' > begin repeat\n");
  static int calls;
  calls = 0;
  ASSERT_EQ(VelSetProgressCallback(
                table, [](TableHandle, int32_t) -> int32_t { return ++calls < 3; }, 1000),
            0);
  char buffer[100];
  int32_t length = sizeof buffer;
  EXPECT_EQ(VelProcessBuffer(table, "a", 1, buffer, &length), -1);
  EXPECT_EQ(calls, 3);
  // A zero-length match that repeats at the end of the input.
  LoadedTable repeating("endfile > set(x)\n");
  calls = 0;
  VelSetProgressCallback(
      repeating, [](TableHandle, int32_t) -> int32_t { return ++calls < 2; }, 0);
  length = sizeof buffer;
  EXPECT_EQ(VelProcessBuffer(repeating, "a", 1, buffer, &length), -1);
  EXPECT_EQ(calls, 2);
  // A null callback removes it.
  LoadedTable plain("'a' > 'b'\n");
  VelSetProgressCallback(
      plain, [](TableHandle, int32_t) -> int32_t { return 0; }, 1);
  VelSetProgressCallback(plain, nullptr, 1);
  EXPECT_EQ(processOnce(plain, "aa"), "bb");
  EXPECT_EQ(VelSetProgressCallback(nullptr, nullptr, 0), -1);
}

TEST(ProgressCallback, GetsTheLineOfTheCodeThatRuns) {
  // No debug callbacks are set, so the line must come from the code itself
  // and not from what compiling the table left behind.
  static std::vector<int32_t> lines;
  const auto record = [](TableHandle, int32_t line) -> int32_t {
    lines.push_back(line);
    return lines.size() < 5;
  };
  char buffer[100];
  int32_t length = sizeof buffer;

  LoadedTable looping("'x' > 'y'\n'a' > begin\n  repeat\n'z' > 'w'\nc the end\n");
  lines.clear();
  VelSetProgressCallback(looping, record, 100);
  EXPECT_EQ(VelProcessBuffer(looping, "xa", 2, buffer, &length), -1);
  ASSERT_EQ(lines.size(), 5u);
  for (int32_t line : lines)
    EXPECT_TRUE(line == 2 || line == 3) << line;

  // A zero-length match with an empty replacement only ticks in the match
  // loop: the line is that of the last match.
  LoadedTable repeating("'x' > 'y'\nendfile >\n'z' > 'w'\n");
  lines.clear();
  VelSetProgressCallback(repeating, record, 100);
  length = sizeof buffer;
  EXPECT_EQ(VelProcessBuffer(repeating, "x", 1, buffer, &length), -1);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines.back(), 2);
}

} // namespace
} // namespace vel::test
