// The candidate index against a walk of the whole run: for every group and
// every pair of cells, the candidates are the changes of the run that the
// cells do not rule out, in the run's order.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compile_fixture.h"
#include "table/candidate_index.h"

namespace vel::test {
namespace {

// The group's changes whose first search word is `first`, in the group's
// order: what the executor walks without the index.
std::vector<int32_t> runOf(const EngineState &s, int32_t g, uint16_t first) {
  std::vector<int32_t> run;
  for (int32_t e = s.groupStart[g]; e < s.groupCommandStart[g]; ++e) {
    const int32_t pos = s.changeList[static_cast<size_t>(e)];
    if (s.code[pos] >= 0 && static_cast<uint16_t>(s.code[pos]) == first)
      run.push_back(pos);
  }
  return run;
}

// Those of `changes` that the cells do not rule out: a second search word
// that is a character must equal the second cell.
std::vector<int32_t> notRuledOut(const EngineState &s, const std::vector<int32_t> &changes,
                                 bool hasSecond, uint16_t second) {
  std::vector<int32_t> kept;
  for (int32_t pos : changes) {
    const CodeWord next = s.code[static_cast<size_t>(pos) + 1];
    if (next < 0 || (hasSecond && static_cast<uint16_t>(next) == second))
      kept.push_back(pos);
  }
  return kept;
}

bool isSubsequence(const std::vector<int32_t> &part, const std::vector<int32_t> &whole) {
  size_t k = 0;
  for (int32_t pos : whole)
    if (k < part.size() && part[k] == pos)
      ++k;
  return k == part.size();
}

// The candidates of every group and pair of cells are taken from the run in
// its order and leave out no change that the cells allow.
void expectSameAsWalk(const EngineState &s, const std::string &cells) {
  for (int32_t g = 1; g < kGroupSlots; ++g) {
    if (s.groupStart[g] < 0)
      continue;
    for (char a : cells)
      for (int n = -1; n < static_cast<int>(cells.size()); ++n) {
        const uint16_t first = static_cast<uint8_t>(a);
        const bool hasSecond = n >= 0;
        const uint16_t second = hasSecond ? static_cast<uint8_t>(cells[n]) : 0;
        const CandidateIndex::Lookup found = s.candidates.candidates(g, first, hasSecond, second);
        ASSERT_TRUE(found.indexed) << "group " << g;
        const std::vector<int32_t> listed(found.changes.begin(), found.changes.end());
        const std::vector<int32_t> run = runOf(s, g, first);
        const std::string where = "group " + std::to_string(g) + ", cells '" + a + "' " +
                                  (hasSecond ? std::string(1, cells[n]) : "none");
        ASSERT_TRUE(isSubsequence(listed, run)) << where;
        ASSERT_EQ(notRuledOut(s, listed, hasSecond, second), notRuledOut(s, run, hasSecond, second))
            << where;
      }
  }
}

TEST(CandidateIndex, ListsWhatAWalkWouldTry) {
  const struct {
    const char *name;
    const char *table;
  } cases[] = {
      {"one long run, second words and commands mixed",
       "begin > store(v) 'aeiou'\n"
       "'ab' > 'x'\n'ac' > 'y'\n'a' fol(v) > 'z'\n'abc' > 'w'\n'a' > 'q'\n'ad' prec(v) > 'r'\n"
       "'ab' fol(v) > 's'\n'ae' > 't'\n'a' 'b' 'd' > 'u'\n"},
      {"short runs and groups",
       "begin > store(s) 'ab'\n"
       "group(one)\n'ab' > 'x'\n'b' > 'y'\nany(s) > 'z'\n"
       "group(two)\n'ba' > 'x'\n'bb' > 'y'\n'bc' > 'z'\n'bd' > 'w'\n'b' endfile > 'v'\n"},
      {"unsorted keeps the written order", "begin > unsorted\n'a' > '1'\n'ab' > '2'\n'ac' > '3'\n"
                                           "'a' fol(s) > '4'\n'abc' > '5'\n'ab' > '6'\n"},
      {"caseless tables", "begin > caseless\n'ab' > 'x'\n'aB' > 'y'\n'a' > 'z'\n'ac' > 'w'\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    LoadedTable t(c.table);
    ASSERT_GE(t.result, 0) << t.messages() << ::testing::PrintToString(t.errors);
    expectSameAsWalk(t.state(), "abcdeB");
  }
}

// Random tables over a small alphabet, so that runs are long and second
// words repeat, with context commands as second words now and then.
TEST(CandidateIndex, RandomTablesListWhatAWalkWouldTry) {
  std::mt19937 rng(20261221);
  const std::string letters = "abcd";
  for (int round = 0; round < 40; ++round) {
    std::string table =
        round % 3 == 0 ? "begin > unsorted store(s) 'ab'\n" : "begin > store(s) 'ab'\n";
    const int changes = 1 + static_cast<int>(rng() % 120);
    for (int i = 0; i < changes; ++i) {
      if (rng() % 15 == 0)
        table += "group(g" + std::to_string(rng() % 3) + ")\n";
      std::string search = "'";
      const int length = 1 + static_cast<int>(rng() % 3);
      for (int k = 0; k < length; ++k)
        search += letters[rng() % letters.size()];
      search += "'";
      if (rng() % 4 == 0)
        search += rng() % 2 ? " fol(s)" : " prec(s)";
      table += search + " > 'x'\n";
    }
    LoadedTable t(table);
    if (t.result < 0)
      continue; // a group opened twice with changes: not this test's concern
    SCOPED_TRACE(table);
    expectSameAsWalk(t.state(), letters);
  }
}

TEST(CandidateIndex, LongRunListsOnlyWhatTheSecondCellAllows) {
  LoadedTable t("begin > store(v) 'ou'\n'ab' > '1'\n'ac' > '2'\n'a' fol(v) > '3'\n'ad' > '4'\n"
                "'abc' > '5'\n'ae' > '6'\n");
  ASSERT_GE(t.result, 0) << t.messages();
  const auto order = [&](uint16_t second) {
    std::string replacements;
    for (int32_t pos : t.state().candidates.candidates(1, 'a', true, second).changes) {
      int32_t p = pos;
      while (t.state().code[p] != kWedgeMark)
        ++p;
      replacements += static_cast<char>(t.state().code[p + 1]);
    }
    return replacements;
  };
  EXPECT_EQ(order('b'), "513"); // longest first, the fol change at its place
  EXPECT_EQ(order('e'), "63");
  EXPECT_EQ(order('z'), "3");
  EXPECT_EQ(t.state().candidates.candidates(1, 'a', false, 0).changes.size(), 1u);
}

TEST(CandidateIndex, StaysSmallWhenEveryChangeSharesItsFirstWord) {
  // 8,000 changes after 'a': half with one of 200 second bytes, half with
  // a context command, which would stand in every list of the run.
  std::string table = "begin > store(s) 'a'\n";
  for (int i = 0; i < 8000; ++i) {
    if (i % 2)
      table += "'a' fol(s) 'b' > 'x'\n";
    else
      table += "'a' d" + std::to_string(32 + i % 200) + " > 'x'\n";
  }
  LoadedTable t(table);
  ASSERT_GE(t.result, 0) << t.messages();
  EXPECT_LT(t.state().candidates.bytes(), 2u << 20);
  const CandidateIndex::Lookup found = t.state().candidates.candidates(1, 'a', true, 'q');
  EXPECT_TRUE(found.indexed);
  EXPECT_EQ(found.changes.size(), 8000u); // the run is walked whole
}

} // namespace
} // namespace vel::test
