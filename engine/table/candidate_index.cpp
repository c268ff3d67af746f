// The candidate index of each group: its entry, built with the parts the
// index holds.
#include "table/candidate_index.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "instructions/code_format.h"
#include "table/engine_state.h"
#include "table/index_code.h"

namespace vel {
namespace {

// Adds the stores a plain replacement increments to the group's limits;
// false when the list is full.
bool noteIncrements(const EngineState &s, const CandidateLists::Plain &plain, PlainLimits &limits) {
  int32_t increments = 0;
  for (int32_t k = 0; k < plain.replacementLength; ++k) {
    const CodeWord w = indexedWordAt(s, plain.replacement + k);
    if (w != word(Command::Incr) && w != word(Command::Store))
      continue;
    limits.commands = true;
    ++k;
    if (w == word(Command::Store))
      continue;
    ++increments;
    if (!limits.incremented.add(static_cast<int16_t>(indexedWordAt(s, plain.replacement + k))))
      return false;
  }
  limits.mostIncrements = std::max(limits.mostIncrements, increments);
  return true;
}

} // namespace

void CandidateIndex::clear() {
  forms_.clear();
  hasPlainGroups_ = false;
  hasChangelessGroups_ = false;
  hasTestedGroups_ = false;
  testedOutcomes_ = TestedOutcomes{};
  std::vector<Group>().swap(groups_);
  lists_.clear();
  direct_.clear();
  narrowing_.clear();
  decisions_.clear();
}

void CandidateIndex::build(const EngineState &s) {
  clear();
  // Without memory for the index every group is walked whole, as it is
  // without an index: slower, and the same result.
  try {
    forms_.build(s);
    groups_.assign(kGroupSlots, Group{});
    for (int32_t g = 1; g < kGroupSlots; ++g)
      if (s.groupStart[static_cast<size_t>(g)] >= 0)
        indexGroup(s, g);
    lists_.addPrefixes(s);
    // A change stands in several lists; its plain form is made once, at
    // its first entry (`plainOf`, by code position).
    std::vector<int32_t> plainOf(s.code.size(), -1);
    lists_.addPlains(s, forms_, plainOf);
    bool narrowRuns = false;
    for (int32_t g = 1; g < kGroupSlots; ++g) {
      Group &group = groups_[static_cast<size_t>(g)];
      group.changeless = !group.hasRange || group.range.start == group.range.end;
      if (group.changeless)
        continue;
      notePlainGroup(s, group, plainOf);
      if (!group.plain)
        continue;
      // Each test knows its store's place among the stores its group tests.
      placeTestedStores(group);
      const size_t narrowsBefore = narrowing_.narrows.size();
      direct_.add(lists_, group);
      if (group.direct >= 0) {
        narrowing_.narrowGroup(s, lists_, direct_, group);
        decisions_.add(s, lists_, group);
        direct_.addCellMap(s.code, lists_, group);
      }
      group.narrowRuns = !group.plainLimits.commands && narrowing_.narrows.size() > narrowsBefore;
      narrowRuns = narrowRuns || group.narrowRuns;
      group.tested = testedShape(group);
      hasTestedGroups_ = hasTestedGroups_ || group.tested;
    }
    narrowing_.addWins(s, lists_, narrowRuns);
    noteChangelessGroups(s);
  } catch (const std::bad_alloc &) {
    clear();
  }
}

// Whether a group without changes can be active: group 1, which is
// active at the start, and the groups the table names, which its
// replacements can make active (one never given changes too).
void CandidateIndex::noteChangelessGroups(const EngineState &s) {
  hasChangelessGroups_ = groups_[1].changeless;
  for (const NameEntry &entry : s.names[NameListKind::Groups].entries)
    if (entry.number >= 1 && entry.number < kGroupSlots &&
        groups_[static_cast<size_t>(entry.number)].changeless)
      hasChangelessGroups_ = true;
}

// Indexes the character-led part of a group, the stretch the executor
// walks by first word. A stretch that is not in ascending order of first
// words (only a damaged index could give one) stays unindexed.
void CandidateIndex::indexGroup(const EngineState &s, int32_t g) {
  const int32_t size = static_cast<int32_t>(s.changeList.size());
  const int32_t start = std::clamp(s.groupStart[static_cast<size_t>(g)], 0, size);
  const int32_t end = std::clamp(s.groupEnd[static_cast<size_t>(g)], start, size);
  const int32_t commandStart = std::clamp(s.groupCommandStart[static_cast<size_t>(g)], start, end);
  Group &group = groups_[static_cast<size_t>(g)];
  group.hasRange = true;
  group.range = Range{start, commandStart, end};
  auto firstWord = [&](int32_t entry) {
    return indexedWordAt(s, s.changeList[static_cast<size_t>(entry)]);
  };
  for (int32_t e = start; e < commandStart; ++e)
    if (firstWord(e) < 0 || (e > start && firstWord(e) < firstWord(e - 1)))
      return;
  group.runBegin = static_cast<int32_t>(lists_.runs.size());
  for (int32_t from = start; from < commandStart;) {
    const CodeWord first = firstWord(from);
    int32_t to = from + 1;
    while (to < commandStart && firstWord(to) == first)
      ++to;
    lists_.addRun(s, first, from, to);
    from = to;
  }
  group.runEnd = static_cast<int32_t>(lists_.runs.size());
  if (group.runBegin < group.runEnd &&
      lists_.runs[static_cast<size_t>(group.runBegin)].first < 256) {
    group.lowRuns = static_cast<int32_t>(lists_.lowRuns.size());
    lists_.lowRuns.resize(lists_.lowRuns.size() + 256, -1);
    for (int32_t r = group.runBegin; r < group.runEnd; ++r)
      if (lists_.runs[static_cast<size_t>(r)].first < 256)
        lists_.lowRuns[static_cast<size_t>(group.lowRuns +
                                           lists_.runs[static_cast<size_t>(r)].first)] = r;
  }
  group.indexed = true;
}

// Marks an indexed group whose changes are all plain, with its limits.
void CandidateIndex::notePlainGroup(const EngineState &s, Group &group,
                                    const std::vector<int32_t> &plainOf) {
  // A group without character-led changes passes every cell on, which the
  // match loop's runs of unmatched cells do best.
  if (!group.indexed || group.range.start == group.range.commandStart)
    return;
  PlainLimits limits;
  // Changes led by endfile fail at once wherever a cell is ahead, the only
  // positions the fast way takes; any other command-led change needs the
  // slow way.
  for (int32_t e = group.range.commandStart; e < group.range.end; ++e)
    if (indexedWordAt(s, s.changeList[static_cast<size_t>(e)]) != word(Command::Endfile))
      return;
  limits.endfileLed = group.range.end - group.range.commandStart;
  for (int32_t e = group.range.start; e < group.range.commandStart; ++e) {
    const int32_t pos = s.changeList[static_cast<size_t>(e)];
    const int32_t made = pos >= 0 && static_cast<size_t>(pos) < plainOf.size()
                             ? plainOf[static_cast<size_t>(pos)]
                             : -1;
    const Plain plain =
        made >= 0 ? lists_.plains[static_cast<size_t>(made)] : plainChange(s, forms_, pos);
    // A replacement with other commands is left to the slow way: running
    // it through the interpreter from the fast way, and entering the fast
    // way again after it, costs more than the slow way's group trial.
    if (plain.rest < 0 || !plain.plainReplacement)
      return;
    limits.longestReplacement = std::max(limits.longestReplacement, plain.replacementLength);
    if (plain.dups && !noteIncrements(s, plain, limits))
      return;
    limits.mostEmitted = std::max(limits.mostEmitted, plain.emitted);
    int32_t storeTests = 0;
    for (int t = 0; t < plain.testCount; ++t) {
      storeTests += plain.tests[t].kind == CellTest::Wd ? 2 : 1;
      if (!limits.testedStores.add(plain.tests[t].store))
        return;
    }
    limits.mostStoreTests = std::max(limits.mostStoreTests, storeTests);
  }
  // A class that an incr changes would need its bitmap made again.
  for (const int16_t store : limits.incremented)
    if (limits.testedStores.holds(store))
      return;
  // A run with lists by second word is never tried whole: a position
  // tries one of those lists or the list of changes of any second word.
  for (int32_t r = group.runBegin; r < group.runEnd; ++r) {
    const Run &run = lists_.runs[static_cast<size_t>(r)];
    if (run.secondBegin == run.secondEnd) {
      limits.longestList = std::max(limits.longestList, run.end - run.begin);
      continue;
    }
    limits.longestList = std::max(limits.longestList, run.anyEnd - run.anyBegin);
    for (int32_t l = run.secondBegin; l < run.secondEnd; ++l) {
      const SecondList &list = lists_.seconds[static_cast<size_t>(l)];
      limits.longestList = std::max(limits.longestList, list.end - list.begin);
    }
  }
  group.plain = true;
  hasPlainGroups_ = true;
  group.plainLimits = limits;
}

// Whether a plain group is one the tested loop takes: it has tests, direct
// tables, no commands, no list long enough to be narrowed, and no change
// with more than four character words after its first (the packed compare
// decides every candidate).
bool CandidateIndex::testedShape(const Group &group) const {
  const PlainLimits &limits = group.plainLimits;
  if (limits.mostStoreTests == 0 || group.direct < 0 || limits.commands ||
      limits.longestList >= kShortestNarrowedList)
    return false;
  for (int32_t r = group.runBegin; r < group.runEnd; ++r) {
    const Run &run = lists_.runs[static_cast<size_t>(r)];
    for (int32_t k = run.begin; k < run.end; ++k)
      if (lists_.plains[static_cast<size_t>(k)].rest > 4)
        return false;
  }
  return true;
}

// Gives the tests of a plain group's list entries their stores' places.
void CandidateIndex::placeTestedStores(const Group &group) {
  const StoreList &stores = group.plainLimits.testedStores;
  if (stores.empty())
    return;
  for (int32_t r = group.runBegin; r < group.runEnd; ++r) {
    const Run &run = lists_.runs[static_cast<size_t>(r)];
    const int32_t from = run.begin;
    const int32_t to = run.secondBegin == run.secondEnd
                           ? run.anyEnd
                           : lists_.seconds[static_cast<size_t>(run.secondEnd - 1)].end;
    for (int32_t e = from; e < to; ++e) {
      Plain &plain = lists_.plains[static_cast<size_t>(e)];
      for (int t = 0; t < plain.testCount; ++t)
        plain.tests[t].slot = static_cast<uint8_t>(
            std::find(stores.begin(), stores.end(), plain.tests[t].store) - stores.begin());
    }
  }
}

const CandidateIndex::Run *CandidateIndex::findRun(const Group &group, uint16_t first) const {
  if (first < 256 && group.lowRuns >= 0) {
    const int32_t r = lists_.lowRuns[static_cast<size_t>(group.lowRuns + first)];
    return r < 0 ? nullptr : &lists_.runs[static_cast<size_t>(r)];
  }
  if (first > 0x7FFF) // no character word has this value
    return nullptr;
  const auto begin = lists_.runs.begin() + group.runBegin;
  const auto end = lists_.runs.begin() + group.runEnd;
  const auto run = std::lower_bound(begin, end, static_cast<CodeWord>(first),
                                    [](const Run &r, CodeWord value) { return r.first < value; });
  return run != end && run->first == static_cast<CodeWord>(first) ? &*run : nullptr;
}

size_t CandidateIndex::bytes() const {
  return forms_.bytes() + groups_.size() * sizeof(Group) + lists_.bytes() + direct_.bytes() +
         narrowing_.bytes() + decisions_.bytes();
}

} // namespace vel
