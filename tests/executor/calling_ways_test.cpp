// The output of a table does not depend on how it is called: the same
// bytes through all four ways of calling, for any output area and input
// piece sizes, and for handles used alternately or on two threads.
#include <gtest/gtest.h>

#include <thread>

#include "run_support.h"

namespace vel::test {
namespace {

struct Subject {
  const char *name;
  const char *table;
  std::string input;
};

// Input long enough that output leaves the back buffer while matching.
std::string longText() {
  std::string text;
  // Checks the size before adding each line, so the text ends on a whole line at or just past
  // 26000 bytes.
  for (int i = 0; text.size() < 26000; ++i)
    text += "line " + std::to_string(i) + ": The quick brown fox, jumps over the lazy dog.\n";
  return text;
}

// Some inputs end or split at awkward places on purpose: the double-byte subject ends in a lone
// first byte, and the last subject has no input at all. A new row is picked up by CallingWays
// without further changes.
const Subject kSubjects[] = {
    {"plain changes", "'fox' > 'cat'\n'o' > '0'\nnl > nl '>' \n", longText()},
    {"caseless with capitalisation", "begin > caseless\n'the' > 'a'\n'quick' > 'slow'\n",
     longText()},
    {"stores, switches and a long replacement",
     "begin > 'start:' store(n) '0' endstore\n"
     "'a' > set(seen) incr(n) 'a'\n"
     "'.' > if(seen) 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz' out(n) clear(seen) "
     "else '.' endif\n",
     "a.b.aa.\nno dot here\n...a"},
    {"back, fwd and omit", "'ab' > 'ba' back(1)\n'x' > fwd(3)\n'y' > omit(2) 'Y'\n",
     "aab xabcd yzzq abab x"},
    {"fwd beyond one window", "'#' > fwd(900) '|'\n", "#" + std::string(1500, 'q') + "#end"},
    {"groups and defines",
     "begin > use(main)\ngroup(main)\n'(' > do(open) incl(inner)\n"
     "group(inner)\n')' > excl(inner) ']'\n'a' > 'A'\n"
     "define(open) > '['\n",
     "a(a)a((a))"},
    {"endfile in the middle", "'stop' > 'STOP' endfile 'tail'\n", longText() + "stop and more"},
    {"double-byte pairs", "begin > doublebyte(x81,x40)\n0x82a0 > 'P'\n'x' > 0x8341\n",
     "ab\x82\xA0x\x82 x\x82\xA0\x82"},
    {"UTF-8 characters",
     "begin > utf8 store(v) 'aé' endstore\nany(v) > '<' dup '>'\n'ü' > fwdu(2) '|'\n"
     "'ß' > omitu(1)\n",
     "aéb üéxy ßéz é"},
    {"begin section output only", "begin > 'header' nl\n", ""},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Subject.
// Failures then show the subject's name instead of its raw bytes.
void PrintTo(const Subject &s, std::ostream *os) { *os << s.name; }

class CallingWays : public ::testing::TestWithParam<Subject> {};

// The reference output comes from one run with runTable's default sizes. All runs share one
// handle, so state left over from an earlier run would also show as a difference.
TEST_P(CallingWays, GiveTheSameBytesForEverySizeOfAreaAndPiece) {
  const Subject &subject = GetParam();
  LoadedTable table(subject.table);
  ASSERT_NE(table.handle(), nullptr);
  const std::string expected = runTable(table, subject.input, CallWay::MultiProcessBuffer);
  ASSERT_NE(expected, "<failed>");
  // An empty input is compared only through the three ways in the loop below.
  if (!subject.input.empty()) {
    EXPECT_EQ(processOnce(table, subject.input), expected);
  }
  for (CallWay way : {CallWay::MultiProcessBuffer, CallWay::GetBuffer, CallWay::PutBuffer}) {
    // Two ways run with three areas and three pieces, and PutBuffer with one area and three
    // pieces: 9 + 9 + 3 = 21 runs for each subject.
    for (int32_t area : {1, 7, 1024}) {
      if (way == CallWay::PutBuffer && area != 1024)
        continue; // the output filter's area is always 1024 bytes
      for (int32_t piece : {1, 3, 1024}) {
        EXPECT_EQ(runTable(table, subject.input, way, piece, area), expected)
            << callWayName(way) << " area " << area << " piece " << piece;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, CallingWays, ::testing::ValuesIn(kSubjects));

TEST(Handles, ProcessedAlternatelyGiveTheOutputOfEachAlone) {
  LoadedTable first("'a' > 'bb'\n");
  LoadedTable second("begin > caseless\n'b' > 'c'\n");
  const std::string input = longText();
  const std::string firstAlone = runTable(first, input, CallWay::MultiProcessBuffer, 100, 50);
  const std::string secondAlone = runTable(second, input, CallWay::MultiProcessBuffer, 100, 50);
  // Both handles have already completed a run above, and the loop below calls
  // VelMultiProcessBuffer directly, so they are set back to the start first.
  ASSERT_EQ(VelReinitializeTable(first), 0);
  ASSERT_EQ(VelReinitializeTable(second), 0);
  std::string outputs[2];
  bool done[2] = {false, false};
  char buffer[50];
  for (size_t offset = 0; !(done[0] && done[1]); offset += 100) {
    for (int which = 0; which < 2; ++which) {
      if (done[which])
        continue;
      const TableHandle h = which == 0 ? first.handle() : second.handle();
      // Past the end of the input n becomes 0, and the min in the call keeps the pointer inside
      // the string. With 250 bytes the pieces are 100, 100 and 50, and last is true from offset
      // 200 on.
      const size_t n = offset < input.size() ? std::min<size_t>(100, input.size() - offset) : 0;
      const bool last = offset + n >= input.size();
      int32_t length = sizeof buffer;
      int32_t result = VelMultiProcessBuffer(h, input.data() + std::min(offset, input.size()),
                                             static_cast<int32_t>(n), last, buffer, &length);
      outputs[which].append(buffer, static_cast<size_t>(length));
      // A result of 2 asks for another call to fetch more output, made without new input. length
      // is the area's size going in and the bytes written coming out, so it is reset before every
      // call.
      while (result == 2) {
        length = sizeof buffer;
        result = VelMultiProcessBuffer(h, nullptr, 0, 1, buffer, &length);
        outputs[which].append(buffer, static_cast<size_t>(length));
      }
      ASSERT_GE(result, 0);
      done[which] = result == 1;
    }
  }
  EXPECT_EQ(outputs[0], firstAlone);
  EXPECT_EQ(outputs[1], secondAlone);
}

TEST(Handles, OnTwoThreadsAtOnceGiveTheOutputOfEachAlone) {
  const std::string input = longText();
  const char *tables[2] = {"'o' > 'ooo'\n", "'the' > back(1) 'T'\n'eT' > 'E'\n"};
  std::string alone[2];
  for (int i = 0; i < 2; ++i) {
    LoadedTable table(tables[i]);
    alone[i] = runTable(table, input, CallWay::GetBuffer, 1024, 333);
  }
  std::string together[2];
  // Each thread loads its own table and writes only its own element of together, so the test
  // itself needs no lock. The results are read after both joins.
  auto work = [&](int i) {
    LoadedTable table(tables[i]);
    // Each round overwrites the result, so the comparison sees the fifth: GetBuffer with pieces of
    // 5 bytes.
    for (int round = 0; round < 5; ++round)
      together[i] = runTable(table, input, round % 2 ? CallWay::PutBuffer : CallWay::GetBuffer,
                             round + 1, 333);
  };
  std::thread a(work, 0);
  std::thread b(work, 1);
  a.join();
  b.join();
  EXPECT_EQ(together[0], alone[0]);
  EXPECT_EQ(together[1], alone[1]);
}

} // namespace
} // namespace vel::test

namespace vel::test {
namespace {

// An output filter that runs another table from inside; the run it is
// called from goes on with its own handle afterwards.
thread_local TableHandle nestedTable = nullptr;
// The filter is a plain function without captures, so these variables carry its table in and both
// outputs out. The test sets or clears them before the filtered run.
thread_local std::string outerOutput;
thread_local std::string nestedOutput;

// Runs the nested table on each piece separately, which matches a run over the whole text only
// because that table replaces single characters: "lbbzy" becomes "lcczy" even when cut between the
// two b's.
int32_t filterThatRunsAnotherTable(char *buffer, int32_t length, int32_t *) {
  outerOutput.append(buffer, static_cast<size_t>(length));
  nestedOutput += processOnce(nestedTable, std::string(buffer, static_cast<size_t>(length)));
  char query[16];
  VelGetActiveStore(nestedTable, query, sizeof query);
  return 0;
}

TEST(OutputFilter, MayRunAnotherHandleFromInside) {
  LoadedTable outer("'a' > 'bb'\n");
  LoadedTable nested("'b' > 'c'\n");
  const std::string input = longText();
  // Taken before the filter is installed, as the reference for the filtered run.
  const std::string outerAlone = processOnce(outer, input);
  nestedTable = nested;
  outerOutput.clear();
  nestedOutput.clear();
  ASSERT_EQ(VelSetUpOutputFilter(outer, filterThatRunsAnotherTable, 0), 0);
  ASSERT_EQ(VelReinitializeTable(outer), 0);
  for (size_t offset = 0; offset < input.size(); offset += 1000)
    ASSERT_EQ(VelPutBuffer(outer, input.data() + offset,
                           static_cast<int32_t>(std::min<size_t>(1000, input.size() - offset)), 0),
              0);
  // Flushing ends the run; the outputs are compared only after it, since output may still be held
  // back until then.
  ASSERT_EQ(VelFlush(outer), 0);
  EXPECT_EQ(outerOutput, outerAlone);
  EXPECT_EQ(nestedOutput, processOnce(nested, outerAlone));
}

} // namespace
} // namespace vel::test
