// The outcomes of a tested group's trials worked out in advance.
#include "executor/worked_out_trials.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vel::tested {
namespace {

static_assert(TestedOutcomes::kMostStores == CandidateIndex::kMostTestedStores);
// A class times the number of classes fits a byte, a case times its
// square 16 bits.
static_assert(TestedOutcomes::kMostClasses <= 16);

// Sorts the cells below 256 into classes of equal membership in the
// stores, class 0 for none of them (where every cell of 256 and above
// is); `reps` gets a cell of each class. False when there are too many.
bool makeClasses(TestedOutcomes &o, const TestedClasses &classes, int32_t count,
                 Cell (&reps)[TestedOutcomes::kMostClasses]) {
  uint16_t kinds[TestedOutcomes::kMostClasses] = {0};
  reps[0] = 256;
  o.classes = 1;
  for (int32_t c = 0; c < 256; ++c) {
    uint16_t member = 0;
    for (int32_t k = 0; k < count; ++k)
      member |= static_cast<uint16_t>(((classes.bits[k][c >> 6] >> (c & 63)) & 1) << k);
    int32_t id = 0;
    while (id < o.classes && kinds[id] != member)
      ++id;
    if (id == o.classes) {
      if (o.classes == TestedOutcomes::kMostClasses)
        return false;
      kinds[id] = member;
      reps[id] = static_cast<Cell>(c);
      ++o.classes;
    }
    o.classOf[c] = static_cast<uint8_t>(id);
  }
  for (int32_t c = 0; c < 257; ++c)
    o.beforeOf[c] = static_cast<uint8_t>(o.classOf[c] * o.classes);
  return true;
}

// What a second cell brings to a first cell's trial: the list it leads
// to, which of its candidates it matches, and its class.
struct SecondCase {
  int32_t begin, end;
  uint32_t matches;
  uint8_t cls;
  Cell rep;
  bool operator==(const SecondCase &o) const {
    return begin == o.begin && end == o.end && matches == o.matches && cls == o.cls;
  }
};

// The second-cell cases of the first cell whose entry is `direct`; false
// where its trials are not worked out (a candidate with more than one
// character word after its first, a long list, too many cases).
bool secondCasesOf(const TestedLoop &loop, const TestedOutcomes &o,
                   const CandidateIndex::DirectFirst &direct, uint8_t (&caseOf)[256],
                   std::vector<SecondCase> &cases) {
  for (int32_t second = 0; second < 256; ++second) {
    const CandidateIndex::ListRange &list =
        loop.index.directList(direct, true, static_cast<Cell>(second));
    if (list.end - list.begin > 32)
      return false;
    uint32_t matches = 0;
    for (int32_t i = list.begin; i < list.end; ++i) {
      const int32_t rest = loop.index.plains()[i].rest;
      if (rest > 1)
        return false;
      if (rest == 0 || (loop.index.prefixes()[i].cells & 0xFFFF) == static_cast<uint64_t>(second))
        matches |= uint32_t{1} << (i - list.begin);
    }
    const SecondCase found{list.begin, list.end, matches, o.classOf[second],
                           static_cast<Cell>(second)};
    size_t k = 0;
    while (k < cases.size() && !(cases[k] == found))
      ++k;
    if (k == cases.size()) {
      if (cases.size() == 256)
        return false;
      cases.push_back(found);
    }
    caseOf[second] = static_cast<uint8_t>(k);
  }
  return true;
}

// Works the trials of a first cell out: for each second-cell case, class
// of the output cell before and class of the cell after the second, the
// trial made on cells of those classes gives the outcome.
void workOut(const TestedLoop &loop, const TestedClasses &classes, TestedOutcomes &o, Cell first,
             const std::vector<SecondCase> &cases,
             const Cell (&reps)[TestedOutcomes::kMostClasses]) {
  constexpr int32_t kPacked = 4;
  const int32_t k = o.classes;
  for (size_t c = 0; c < cases.size(); ++c)
    for (int32_t before = 0; before < k; ++before)
      for (int32_t after = 0; after < k; ++after) {
        const Cell cells[8] = {first, cases[c].rep, reps[after]};
        TestedLoop shown = loop;
        shown.window = cells;
        shown.end = 8;
        int32_t charged = 0;
        const Trial trial = testedTrial(shown, classes, first, 1, reps[before], charged);
        TestedOutcomes::Outcome outcome;
        outcome.work = charged + trial.tried;
        outcome.excess = outcome.work + loop.positionWork - 1;
        if (trial.won) {
          const Plain &won = *trial.won;
          outcome.won = static_cast<int32_t>(trial.won - loop.index.plains());
          Cell emitted[16];
          const Cell *end = emitted;
          if (won.emitted <= 16)
            end = emitReplacement(emitted, loop.code + won.replacement, won, cells);
          const int32_t count = static_cast<int32_t>(end - emitted);
          if (won.emitted > 16 || count > kPacked)
            o.everyCell = false;
          for (int32_t m = 0; m < count; ++m)
            if (emitted[m] >= 256)
              o.everyCell = false;
          for (int32_t m = 0; m < std::min(count, kPacked); ++m)
            outcome.cells |= uint64_t{emitted[m]} << (16 * m);
          outcome.emitted = static_cast<uint8_t>(std::min(count, kPacked));
          outcome.advance = static_cast<uint8_t>(trial.rest + 1);
          outcome.excess += won.replacementLength - trial.rest;
        }
        o.outcomes.push_back(outcome);
        o.mostWork = std::max(o.mostWork, charged + trial.tried +
                                              (trial.won ? trial.won->replacementLength : 0));
      }
}

} // namespace

bool outcomesFit(const TestedOutcomes &o, int32_t group, const bool *starts,
                 const TestedClasses &classes, int32_t count) {
  const size_t n = static_cast<size_t>(count);
  return o.made && o.group == group && o.storeCount == count &&
         std::memcmp(o.starts, starts, sizeof o.starts) == 0 &&
         std::memcmp(o.bits, classes.bits, sizeof classes.bits[0] * n) == 0 &&
         std::memcmp(o.lengths, classes.lengths, sizeof classes.lengths[0] * n) == 0;
}

// At most kMostOutcomes outcomes in all.
void makeOutcomes(TestedOutcomes &o, const TestedLoop &loop, const TestedClasses &classes,
                  int32_t count, int32_t group) {
  constexpr size_t kMostOutcomes = 8192;
  o = TestedOutcomes{};
  o.made = true;
  o.group = group;
  std::memcpy(o.starts, loop.starts, sizeof o.starts);
  o.storeCount = count;
  const size_t n = static_cast<size_t>(count);
  std::memcpy(o.bits, classes.bits, sizeof classes.bits[0] * n);
  std::memcpy(o.lengths, classes.lengths, sizeof classes.lengths[0] * n);
  Cell reps[TestedOutcomes::kMostClasses] = {};
  if (!makeClasses(o, classes, count, reps))
    return;
  o.complete = true;
  o.everyCell = true;
  // A cell that no change begins with, whatever the cells around it: one
  // outcome for all classes. (One that the first-character set lets
  // through without a change of its own is left to the trial.)
  const int32_t k = o.classes;
  o.secondCases.assign(256, 0);
  o.outcomes.assign(static_cast<size_t>(k * k), TestedOutcomes::Outcome{});
  std::vector<SecondCase> cases;
  for (int32_t first = 0; first < 256; ++first) {
    const CandidateIndex::DirectFirst &direct = loop.firsts[first];
    if (direct.whole.begin == direct.whole.end && direct.seconds < 0) {
      if (loop.starts[first]) {
        o.complete = false;
        o.everyCell = false;
      } else {
        o.firsts[static_cast<size_t>(first)] = {0, 0};
      }
      continue;
    }
    uint8_t caseOf[256];
    cases.clear();
    if (!secondCasesOf(loop, o, direct, caseOf, cases) ||
        o.outcomes.size() + cases.size() * static_cast<size_t>(o.classes * o.classes) >
            kMostOutcomes) {
      o.complete = false;
      o.everyCell = false;
      continue;
    }
    o.firsts[static_cast<size_t>(first)] = {static_cast<int32_t>(o.secondCases.size()),
                                            static_cast<int32_t>(o.outcomes.size())};
    for (const uint8_t c : caseOf)
      o.secondCases.push_back(static_cast<uint16_t>(c * o.classes * o.classes));
    workOut(loop, classes, o, static_cast<Cell>(first), cases, reps);
  }
}

} // namespace vel::tested
