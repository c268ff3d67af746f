// The candidate index of each group: runs of changes by first search word,
// and within a long run, lists by second search word.
#include "table/candidate_index.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <new>

#include "instructions/code_format.h"
#include "table/engine_state.h"

namespace vel {
namespace {

// Runs shorter than this are walked whole: a list lookup would cost more
// than the compares it saves.
constexpr int32_t kShortestListedRun = 4;
// A run's lists repeat its changes of any second word once per distinct
// second word. Past this many entries per change of the run the lists are
// not made and the run is walked whole, so memory stays linear.
constexpr int32_t kMostListEntriesPerChange = 8;
// Runs at least this long get a table of 256 list numbers (1 KB), so at
// most one such table per 16 changes.
constexpr int32_t kShortestTabledRun = 16;

CodeWord wordAt(const EngineState &s, int32_t pos) {
  const int32_t limit = std::clamp(s.codeEnd, 0, static_cast<int32_t>(s.code.size()));
  return pos >= 0 && pos < limit ? s.code[static_cast<size_t>(pos)] : kChangeMark;
}

bool storeInRange(CodeWord store) { return store >= 1 && store <= kMaxNameNumber; }

// Marks a replacement the fast way runs (character words, dup words, incr
// of stores in range, each store once, and store of a store in range as
// its last word) from `from`, with the cells it emits for a match of
// `rest` + 1 cells; leaves any other unmarked.
void notePlainReplacement(const EngineState &s, int32_t from, CandidateIndex::Plain &plain) {
  int32_t emitted = 0;
  bool dups = false;
  CandidateIndex::StoreList incremented;
  int32_t q = from;
  for (;; ++q) {
    const CodeWord w = wordAt(s, q);
    if (w == kChangeMark)
      break;
    if (w == word(Command::Dup)) {
      dups = true;
      emitted += plain.rest + 1;
    } else if (w >= 0) {
      ++emitted;
    } else if (w == word(Command::Incr) && storeInRange(wordAt(s, q + 1))) {
      const int16_t store = static_cast<int16_t>(wordAt(s, q + 1));
      if (incremented.holds(store) || !incremented.add(store))
        return;
      dups = true;
      ++q;
    } else if (w == word(Command::Store) && storeInRange(wordAt(s, q + 1)) &&
               wordAt(s, q + 2) == kChangeMark) {
      dups = true;
      ++q;
    } else {
      return;
    }
  }
  plain.plainReplacement = true;
  plain.dups = dups;
  plain.emitted = emitted;
  plain.replacementLength = q - from;
}

// The packed replacement of a plain change of at most kMostPackedWins
// character words, or a NarrowWin of count -1.
CandidateIndex::NarrowWin narrowWin(const EngineState &s, const CandidateIndex::Plain &plain) {
  CandidateIndex::NarrowWin win;
  if (!plain.plainReplacement || plain.dups || plain.testCount != 0 ||
      plain.replacementLength > CandidateIndex::kMostPackedWins)
    return win;
  for (int32_t k = 0; k < plain.replacementLength; ++k) {
    const CodeWord w = wordAt(s, plain.replacement + k);
    if (w < 0)
      return win;
    win.cells[k / 4] |= uint64_t{static_cast<uint16_t>(w)} << (16 * (k % 4));
  }
  win.count = plain.replacementLength;
  win.rest = plain.rest;
  return win;
}

// Adds the stores a plain replacement increments to the group's limits;
// false when the list is full.
bool noteIncrements(const EngineState &s, const CandidateIndex::Plain &plain,
                    CandidateIndex::PlainLimits &limits) {
  int32_t increments = 0;
  for (int32_t k = 0; k < plain.replacementLength; ++k) {
    const CodeWord w = wordAt(s, plain.replacement + k);
    if (w != word(Command::Incr) && w != word(Command::Store))
      continue;
    limits.commands = true;
    ++k;
    if (w == word(Command::Store))
      continue;
    ++increments;
    if (!limits.incremented.add(static_cast<int16_t>(wordAt(s, plain.replacement + k))))
      return false;
  }
  limits.mostIncrements = std::max(limits.mostIncrements, increments);
  return true;
}

// The lines the debug callbacks report for a plain change: the line of its
// replacement position, and whether each replacement word lies on it.
void notePlainLines(const EngineState &s, CandidateIndex::Plain &plain) {
  plain.line = lineOfPosition(s.lineTable, plain.replacement);
  // The line is the number of line-table entries not greater than the
  // position, and the entries never decrease: the words lie on it when the
  // next entry, if any, is past the last of them.
  const size_t next = static_cast<size_t>(plain.line);
  if (plain.replacementLength > 1 && next < s.lineTable.size())
    plain.wordsOnOneLine =
        s.lineTable[next] > static_cast<uint32_t>(plain.replacement + plain.replacementLength - 1);
}

// The plain form of the change whose first search word is at `pos`, made
// from its search form: character words, then the tests of one cell.
CandidateIndex::Plain plainChange(const EngineState &s, const SearchForms &forms, int32_t pos) {
  CandidateIndex::Plain plain;
  const SearchStep *step = forms.stepsOf(pos);
  if (!step)
    return plain;
  int32_t rest = 0;
  for (; step->kind == StepKind::Cell; ++step)
    ++rest;
  for (; step->kind != StepKind::End; ++step) {
    if (step->kind == StepKind::Cell || plain.testCount == CandidateIndex::kMostPlainTests)
      return CandidateIndex::Plain{};
    CandidateIndex::PlainTest &test = plain.tests[plain.testCount++];
    test.kind = cellTestOf(step->kind);
    test.store = static_cast<int16_t>(step->value);
  }
  plain.rest = rest;
  plain.replacement = replacementOf(pos, *step);
  notePlainReplacement(s, plain.replacement, plain);
  notePlainLines(s, plain);
  return plain;
}

// The narrowed list entry of the change whose first search word is at
// `pos`, with the plain form `plain`, of whose character words after the
// first the way to the list has compared the first `known`.
CandidateIndex::NarrowEntry narrowEntry(const EngineState &s, int32_t pos,
                                        const CandidateIndex::Plain &plain, int32_t known,
                                        int32_t place, int32_t origin) {
  CandidateIndex::NarrowEntry entry;
  const int32_t rest = plain.rest;
  known = std::min(known, rest);
  entry.from = static_cast<uint8_t>(known + 1);
  entry.held = static_cast<uint8_t>(std::min(rest - known, 4));
  for (int32_t k = 0; k < entry.held; ++k)
    entry.cells |= uint64_t{static_cast<uint16_t>(wordAt(s, pos + entry.from + k))} << (16 * k);
  entry.place = static_cast<uint16_t>(place);
  entry.origin = origin;
  entry.decides = plain.testCount == 0 && rest == known + entry.held;
  return entry;
}

// The cells of a plain replacement of at most four character words.
CandidateIndex::PlainCells packedReplacement(const EngineState &s,
                                             const CandidateIndex::Plain &plain) {
  CandidateIndex::PlainCells packed;
  if (plain.rest < 0 || !plain.plainReplacement || plain.dups || plain.replacementLength > 4)
    return packed;
  for (int32_t k = 0; k < plain.replacementLength; ++k) {
    const CodeWord w = wordAt(s, plain.replacement + k);
    if (w < 0)
      return packed;
    packed.cells |= uint64_t{static_cast<uint16_t>(w)} << (16 * k);
  }
  packed.count = plain.replacementLength;
  return packed;
}

} // namespace

void CandidateIndex::clear() {
  forms_.clear();
  hasPlainGroups_ = false;
  hasTestedGroups_ = false;
  testedOutcomes_ = TestedOutcomes{};
  std::vector<Group>().swap(groups_);
  std::vector<Run>().swap(runs_);
  std::vector<int32_t>().swap(lowRuns_);
  std::vector<SecondList>().swap(seconds_);
  std::vector<int32_t>().swap(secondTables_);
  std::vector<int32_t>().swap(changes_);
  std::vector<Prefix>().swap(prefixes_);
  std::vector<Plain>().swap(plains_);
  std::vector<DirectFirst>().swap(direct_);
  std::vector<ListRange>().swap(directSeconds_);
  std::vector<Narrow>().swap(narrows_);
  std::vector<NarrowSlot>().swap(narrowSlots_);
  std::vector<NarrowEntry>().swap(narrowEntries_);
  std::vector<NarrowWin>().swap(narrowWins_);
  std::vector<NarrowWin>().swap(listWins_);
  std::vector<LevelSlot>().swap(levelSlots_);
  std::vector<DecisionTable>().swap(decisions_);
  std::vector<DecisionSlot>().swap(decisionSlots_);
  std::vector<PlainCells>().swap(plainCells_);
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
    prefixes_.reserve(changes_.size());
    for (int32_t pos : changes_) {
      Prefix prefix;
      for (; prefix.count < 4 && wordAt(s, pos + 1 + prefix.count) >= 0; ++prefix.count)
        prefix.cells |=
            static_cast<uint64_t>(static_cast<uint16_t>(wordAt(s, pos + 1 + prefix.count)))
            << (16 * prefix.count);
      prefix.mask = prefix.count == 4 ? ~uint64_t{0} : (uint64_t{1} << (16 * prefix.count)) - 1;
      prefixes_.push_back(prefix);
    }
    // A change stands in several lists; its plain form is made once, at
    // its first entry (`plainOf`, by code position).
    std::vector<int32_t> plainOf(s.code.size(), -1);
    plains_.reserve(changes_.size());
    for (int32_t pos : changes_) {
      int32_t *first = pos >= 0 && static_cast<size_t>(pos) < plainOf.size()
                           ? &plainOf[static_cast<size_t>(pos)]
                           : nullptr;
      if (first && *first >= 0) {
        plains_.push_back(plains_[static_cast<size_t>(*first)]);
        continue;
      }
      if (first)
        *first = static_cast<int32_t>(plains_.size());
      plains_.push_back(plainChange(s, forms_, pos));
    }
    // Each test knows its store's place among the stores its group tests.
    for (int32_t g = 1; g < kGroupSlots; ++g) {
      Group &group = groups_[static_cast<size_t>(g)];
      notePlainGroup(s, group, plainOf);
      if (!group.plain)
        continue;
      placeTestedStores(group);
      const size_t narrowsBefore = narrows_.size();
      addDirectTables(s, group);
      group.narrowRuns = !group.plainLimits.commands && narrows_.size() > narrowsBefore;
      group.tested = testedShape(group);
      hasTestedGroups_ = hasTestedGroups_ || group.tested;
    }
    narrowWins_.reserve(narrowEntries_.size());
    for (const NarrowEntry &entry : narrowEntries_)
      narrowWins_.push_back(narrowWin(s, plains_[static_cast<size_t>(entry.origin)]));
    if (std::any_of(groups_.begin(), groups_.end(), [](const Group &g) { return g.narrowRuns; })) {
      listWins_.reserve(plains_.size());
      for (const Plain &plain : plains_)
        listWins_.push_back(narrowWin(s, plain));
    }
  } catch (const std::bad_alloc &) {
    clear();
  }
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
    return wordAt(s, s.changeList[static_cast<size_t>(entry)]);
  };
  for (int32_t e = start; e < commandStart; ++e)
    if (firstWord(e) < 0 || (e > start && firstWord(e) < firstWord(e - 1)))
      return;
  group.runBegin = static_cast<int32_t>(runs_.size());
  for (int32_t from = start; from < commandStart;) {
    const CodeWord first = firstWord(from);
    int32_t to = from + 1;
    while (to < commandStart && firstWord(to) == first)
      ++to;
    addRun(s, first, from, to);
    from = to;
  }
  group.runEnd = static_cast<int32_t>(runs_.size());
  if (group.runBegin < group.runEnd && runs_[static_cast<size_t>(group.runBegin)].first < 256) {
    group.lowRuns = static_cast<int32_t>(lowRuns_.size());
    lowRuns_.resize(lowRuns_.size() + 256, -1);
    for (int32_t r = group.runBegin; r < group.runEnd; ++r)
      if (runs_[static_cast<size_t>(r)].first < 256)
        lowRuns_[static_cast<size_t>(group.lowRuns + runs_[static_cast<size_t>(r)].first)] = r;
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
    if (wordAt(s, s.changeList[static_cast<size_t>(e)]) != word(Command::Endfile))
      return;
  limits.endfileLed = group.range.end - group.range.commandStart;
  for (int32_t e = group.range.start; e < group.range.commandStart; ++e) {
    const int32_t pos = s.changeList[static_cast<size_t>(e)];
    const int32_t made = pos >= 0 && static_cast<size_t>(pos) < plainOf.size()
                             ? plainOf[static_cast<size_t>(pos)]
                             : -1;
    const Plain plain =
        made >= 0 ? plains_[static_cast<size_t>(made)] : plainChange(s, forms_, pos);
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
    const Run &run = runs_[static_cast<size_t>(r)];
    if (run.secondBegin == run.secondEnd) {
      limits.longestList = std::max(limits.longestList, run.end - run.begin);
      continue;
    }
    limits.longestList = std::max(limits.longestList, run.anyEnd - run.anyBegin);
    for (int32_t l = run.secondBegin; l < run.secondEnd; ++l) {
      const SecondList &list = seconds_[static_cast<size_t>(l)];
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
    const Run &run = runs_[static_cast<size_t>(r)];
    for (int32_t k = run.begin; k < run.end; ++k)
      if (plains_[static_cast<size_t>(k)].rest > 4)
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
    const Run &run = runs_[static_cast<size_t>(r)];
    const int32_t from = run.begin;
    const int32_t to = run.secondBegin == run.secondEnd
                           ? run.anyEnd
                           : seconds_[static_cast<size_t>(run.secondEnd - 1)].end;
    for (int32_t e = from; e < to; ++e) {
      Plain &plain = plains_[static_cast<size_t>(e)];
      for (int t = 0; t < plain.testCount; ++t)
        plain.tests[t].slot = static_cast<uint8_t>(
            std::find(stores.begin(), stores.end(), plain.tests[t].store) - stores.begin());
    }
  }
}

// Gives a group whose first cells are tabled the lists of each first
// cell, and of each second cell, as one lookup each. Past the budget the
// group keeps its other lookups alone.
void CandidateIndex::addDirectTables(const EngineState &s, Group &group) {
  constexpr size_t kMostDirectSeconds = 1 << 19;
  if (group.lowRuns < 0)
    return;
  const auto rangeOf = [this](const Lookup &found) {
    const int32_t begin = static_cast<int32_t>(found.changes.data() - changes_.data());
    return ListRange{begin, begin + static_cast<int32_t>(found.changes.size())};
  };
  size_t seconds = 0;
  for (int32_t r = group.runBegin; r < group.runEnd; ++r)
    if (runs_[static_cast<size_t>(r)].secondBegin != runs_[static_cast<size_t>(r)].secondEnd)
      seconds += 256;
  if (directSeconds_.size() + seconds > kMostDirectSeconds)
    return;
  group.direct = static_cast<int32_t>(direct_.size());
  direct_.resize(direct_.size() + 256);
  for (int32_t first = 0; first < 256; ++first) {
    const int32_t r = lowRuns_[static_cast<size_t>(group.lowRuns + first)];
    if (r < 0)
      continue;
    const Run &run = runs_[static_cast<size_t>(r)];
    DirectFirst &d = direct_[static_cast<size_t>(group.direct + first)];
    d.whole = rangeOf(listed(run.begin, run.end));
    d.any = rangeOf(listed(run.anyBegin, run.anyEnd));
    // A first change of one search word and no test matches wherever the
    // run does, and it is the first of every list of the run.
    const Plain &leading = plains_[static_cast<size_t>(run.begin)];
    if (leading.rest == 0 && leading.testCount == 0)
      d.alwaysFirst = run.begin;
    if (run.secondBegin == run.secondEnd)
      continue;
    d.seconds = static_cast<int32_t>(directSeconds_.size());
    for (int32_t second = 0; second < 256; ++second)
      directSeconds_.push_back(rangeOf(bySecondWord(run, static_cast<uint16_t>(second))));
  }
  // Narrowing adds to changes_, which the ranges above point into, so it
  // comes once they are all made. Second cells without a list of their own
  // share the run's list of changes of any second word, narrowed once.
  std::map<std::pair<int32_t, int32_t>, int32_t> narrowedAt; // list to its narrow
  // `known`: the list's changes have the second cell as their first word
  // after the first.
  const auto narrowOnce = [&](ListRange &list, int32_t known) {
    const auto [done, fresh] = narrowedAt.try_emplace({list.begin, list.end}, -1);
    if (fresh && list.end - list.begin >= kShortestNarrowedList) {
      std::vector<NarrowEntry> entries;
      if (entriesOf(s, list, known, entries))
        narrowLongList(s, std::move(entries), list, 2);
      if (list.narrow >= 0)
        addLevelSlots(list.narrow);
      done->second = list.narrow;
    }
    list.narrow = done->second;
  };
  for (int32_t first = 0; first < 256; ++first) {
    DirectFirst &d = direct_[static_cast<size_t>(group.direct + first)];
    if (lowRuns_[static_cast<size_t>(group.lowRuns + first)] < 0)
      continue;
    // A run with lists by second cell is looked up by them alone.
    if (d.seconds < 0)
      narrowOnce(d.whole, 0);
    else
      for (int32_t second = 0; second < 256; ++second)
        narrowOnce(directSeconds_[static_cast<size_t>(d.seconds + second)], 1);
  }
  addDecisions(s, group);
}

namespace {

// What the changes `begin` to `end` of a list (of a group without tests)
// decide where the cells two and three after the first are `key` (packed,
// the first in the low 16 bits), or, with `key` null, where no change of
// the list with words there has them. The changes are taken in order, each
// matching, not matching, matching where the cells four and five agree
// (one such change may stand before the winner), or undecided.
CandidateIndex::DecisionSlot listDecision(const EngineState &s, const int32_t *changes,
                                          const CandidateIndex::Prefix *prefixes,
                                          const CandidateIndex::Plain *plains, int32_t count,
                                          const uint32_t *key) {
  using Decided = CandidateIndex::Decided;
  CandidateIndex::DecisionSlot slot;
  CandidateIndex::Outcome *next = &slot.first;
  const CandidateIndex::Outcome none{-1, static_cast<uint8_t>(count), 0, 0, Decided::kDecided};
  for (int32_t k = 0; k < count; ++k) {
    const CandidateIndex::Prefix &prefix = prefixes[k];
    const int32_t rest = plains[k].rest;
    const uint32_t pair = static_cast<uint32_t>(prefix.cells >> 16);
    bool matches = false;
    if (rest <= 1) {
      matches = true;
    } else if (rest == 2 && !key) { // it compares the cell the slot does not know
      slot.first.kind = Decided::kUndecided;
      return slot;
    } else if (rest == 2) {
      matches = static_cast<uint16_t>(pair) == static_cast<uint16_t>(*key);
    } else if (!key || pair != *key) {
      continue;
    } else if (rest == 3) {
      matches = true;
    } else if (rest >= 6 || next != &slot.first) {
      slot.first.kind = Decided::kUndecided;
      return slot;
    }
    const CandidateIndex::Outcome outcome{k, static_cast<uint8_t>(k + 1),
                                          static_cast<uint8_t>(rest + 1), 0, Decided::kDecided};
    if (rest == 2 && !matches)
      continue;
    if (matches) {
      *next = outcome;
      if (next == &slot.otherwise)
        slot.first.kind = Decided::kChecked;
      return slot;
    }
    // Matches where the cells four and five after the first agree.
    slot.first = outcome;
    slot.cells = static_cast<uint32_t>(prefix.cells >> 48);
    slot.mask = 0xFFFF;
    if (rest == 5) {
      slot.cells |= static_cast<uint32_t>(static_cast<uint16_t>(wordAt(s, changes[k] + 5))) << 16;
      slot.mask = 0xFFFF'FFFF;
    }
    next = &slot.otherwise;
  }
  *next = none;
  if (next == &slot.otherwise)
    slot.first.kind = Decided::kChecked;
  return slot;
}

} // namespace

// The decisions of a plain group without tests (see DecisionSlot), made
// from the lists of its first and second cells; none when a list is
// tested, too long, or the keys too many.
void CandidateIndex::addDecisions(const EngineState &s, Group &group) {
  const PlainLimits &limits = group.plainLimits;
  if (limits.mostStoreTests > 0 || limits.commands || group.lowRuns < 0)
    return;
  // At most a key per list and one per change of a list.
  size_t mostKeys = 0;
  for (int32_t r = group.runBegin; r < group.runEnd; ++r)
    for (int32_t l = runs_[static_cast<size_t>(r)].secondBegin;
         l < runs_[static_cast<size_t>(r)].secondEnd; ++l)
      mostKeys += 1 + static_cast<size_t>(seconds_[static_cast<size_t>(l)].end -
                                          seconds_[static_cast<size_t>(l)].begin);
  if (mostKeys > kMostDecisionKeys)
    return;
  if (plainCells_.empty()) {
    plainCells_.reserve(plains_.size());
    for (const Plain &plain : plains_)
      plainCells_.push_back(packedReplacement(s, plain));
  }
  std::vector<DecisionSlot> keyed;
  bool paired = false;
  for (int32_t first = 0; first < 256; ++first) {
    const int32_t r = lowRuns_[static_cast<size_t>(group.lowRuns + first)];
    if (r < 0)
      continue;
    const Run &run = runs_[static_cast<size_t>(r)];
    for (int32_t l = run.secondBegin; l < run.secondEnd; ++l) {
      const SecondList &list = seconds_[static_cast<size_t>(l)];
      const int32_t count = list.end - list.begin;
      if (count > kLongestDecidedList)
        continue;
      const int32_t *changes = changes_.data() + list.begin;
      const Prefix *prefixes = prefixes_.data() + list.begin;
      const Plain *plains = plains_.data() + list.begin;
      if (std::any_of(plains, plains + count, [](const Plain &p) { return p.testCount > 0; }))
        continue;
      const uint64_t lead = uint64_t{static_cast<uint16_t>(first)} |
                            uint64_t{static_cast<uint16_t>(list.second)} << 16;
      const auto add = [&](uint64_t key, const uint32_t *pair) {
        DecisionSlot slot = listDecision(s, changes, prefixes, plains, count, pair);
        slot.key = key;
        for (Outcome *o : {&slot.first, &slot.otherwise}) {
          if (o->won < 0)
            continue;
          o->won += list.begin;
          const int32_t packed = plainCells_[static_cast<size_t>(o->won)].count;
          o->emitted = packed >= 0 ? static_cast<uint8_t>(packed) : kUnpacked;
        }
        keyed.push_back(slot);
      };
      add(lead | kPairKey, nullptr);
      paired = true;
      std::vector<uint32_t> keys;
      for (int32_t k = 0; k < count; ++k)
        if (plains[k].rest >= 3)
          keys.push_back(static_cast<uint32_t>(prefixes[k].cells >> 16));
      std::sort(keys.begin(), keys.end());
      keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
      for (const uint32_t key : keys)
        add(lead | uint64_t{key} << 32, &key);
    }
  }
  if (!paired)
    return;
  DecisionTable table;
  if (decisionSlots_.empty())
    decisionSlots_.emplace_back(); // undecided
  if (!placeDecisions(keyed, table))
    return;
  group.decisions = static_cast<int32_t>(decisions_.size());
  decisions_.push_back(table);
}

// Puts each of `keyed` in one of the two slots its key hashes to (a
// cuckoo table), trying wider tables and other multipliers until all fit;
// a slot no key takes is undecided. False when none fits.
bool CandidateIndex::placeDecisions(const std::vector<DecisionSlot> &keyed, DecisionTable &table) {
  constexpr uint64_t kMultipliers[] = {
      0x9E3779B97F4A7C15u, 0xC2B2AE3D27D4EB4Fu, 0x165667B19E3779F9u, 0xD6E8FEB86659FD93u,
      0xFF51AFD7ED558CCDu, 0xC4CEB9FE1A85EC53u, 0x94D049BB133111EBu, 0xBF58476D1CE4E5B9u};
  int32_t bits = 1;
  while ((size_t{1} << bits) < 2 * keyed.size())
    ++bits;
  for (; bits <= 16; ++bits) {
    for (size_t m = 0; m + 1 < std::size(kMultipliers); ++m) {
      DecisionTable t;
      t.slots = static_cast<int32_t>(decisionSlots_.size());
      t.shift = 64 - bits;
      t.multipliers[0] = kMultipliers[m];
      t.multipliers[1] = kMultipliers[m + 1];
      std::vector<DecisionSlot> slots(size_t{1} << bits);
      std::vector<bool> taken(slots.size(), false);
      const auto at = [&](int k, uint64_t key) {
        return static_cast<size_t>((key * t.multipliers[k]) >> t.shift);
      };
      bool placed = true;
      for (const DecisionSlot &entry : keyed) {
        DecisionSlot moving = entry;
        size_t i = at(0, moving.key);
        if (taken[i] && !taken[at(1, moving.key)])
          i = at(1, moving.key);
        for (int kicks = 0;; ++kicks) {
          if (!taken[i]) {
            taken[i] = true;
            slots[i] = moving;
            break;
          }
          if (kicks == 64) {
            placed = false;
            break;
          }
          std::swap(moving, slots[i]);
          // The key pushed out goes to its other slot.
          i = at(0, moving.key) == i ? at(1, moving.key) : at(0, moving.key);
        }
        if (!placed)
          break;
      }
      if (!placed)
        continue;
      decisionSlots_.insert(decisionSlots_.end(), slots.begin(), slots.end());
      table = t;
      return true;
    }
  }
  return false;
}

// The narrowed list entries of the changes of `list`, in order, of which
// the way to the list has compared the first `known` words after the first;
// false when a place is beyond what an entry holds (too rare to narrow for).
bool CandidateIndex::entriesOf(const EngineState &s, const ListRange &list, int32_t known,
                               std::vector<NarrowEntry> &entries) const {
  if (list.end - list.begin > UINT16_MAX)
    return false;
  for (int32_t k = list.begin; k < list.end; ++k)
    entries.push_back(narrowEntry(s, changes_[static_cast<size_t>(k)],
                                  plains_[static_cast<size_t>(k)], known, k - list.begin, k));
  return true;
}

// Gives a long list its narrowing table by its changes' search words
// `offset` and `offset` + 1 after the first (see Narrow), when the copies
// of its short changes in every narrowed list stay within a few per
// change; a narrowed list that is still long is narrowed by the two words
// after those. `entries` are the list's changes in order.
void CandidateIndex::narrowLongList(const EngineState &s, std::vector<NarrowEntry> entries,
                                    ListRange &list, int32_t offset) {
  const int32_t length = static_cast<int32_t>(entries.size());
  if (length < kShortestNarrowedList || offset > kDeepestNarrowing)
    return;
  // The keyed changes (by key, then place) and the short ones, by place.
  std::vector<std::pair<uint32_t, int32_t>> keyed;
  std::vector<int32_t> shorts;
  for (int32_t k = 0; k < length; ++k) {
    const int32_t origin = entries[static_cast<size_t>(k)].origin;
    const int32_t pos = changes_[static_cast<size_t>(origin)];
    const CodeWord third = wordAt(s, pos + offset);
    const CodeWord fourth = wordAt(s, pos + offset + 1);
    const int32_t rest = plains_[static_cast<size_t>(origin)].rest;
    // A change has these words when its character words reach them.
    if (rest >= offset + 1 && third >= 0 && fourth >= 0)
      keyed.emplace_back(narrowKey(static_cast<uint16_t>(third), static_cast<uint16_t>(fourth)), k);
    else
      shorts.push_back(k);
  }
  std::sort(keyed.begin(), keyed.end());
  size_t distinct = 0;
  for (size_t i = 0; i < keyed.size(); ++i)
    distinct += i == 0 || keyed[i].first != keyed[i - 1].first;
  if (distinct == 0 ||
      keyed.size() + shorts.size() * distinct > size_t{kMostListEntriesPerChange} * length)
    return;
  const auto copy = [&](int32_t k) { narrowEntries_.push_back(entries[static_cast<size_t>(k)]); };
  // A keyed change in the list of its key: when the way to this list has
  // compared its words up to the key, the key's words are compared too.
  const auto copyKeyed = [&](int32_t k) {
    NarrowEntry entry = entries[static_cast<size_t>(k)];
    if (entry.from >= offset) {
      const int32_t origin = entry.origin;
      entry = narrowEntry(s, changes_[static_cast<size_t>(origin)],
                          plains_[static_cast<size_t>(origin)],
                          std::max(entry.from - 1, offset + 1), entry.place, origin);
    }
    narrowEntries_.push_back(entry);
  };
  const auto here = [this] { return static_cast<int32_t>(narrowEntries_.size()); };
  Narrow narrow;
  narrow.offset = offset;
  int32_t bits = 1;
  while ((size_t{1} << bits) < 2 * distinct)
    ++bits;
  narrow.mask = (uint32_t{1} << bits) - 1;
  narrow.shift = 32 - bits;
  narrow.slots = static_cast<int32_t>(narrowSlots_.size());
  narrowSlots_.resize(narrowSlots_.size() + narrow.mask + 1);
  narrow.shorts.begin = here();
  for (int32_t k : shorts)
    copy(k);
  narrow.shorts.end = here();
  std::vector<size_t> filled;
  for (size_t i = 0; i < keyed.size();) {
    // The changes of one key merged with the short ones, in place order.
    NarrowSlot slot;
    slot.key = keyed[i].first;
    slot.list.begin = here();
    size_t a = 0;
    size_t j = i;
    for (; j < keyed.size() && keyed[j].first == keyed[i].first; ++j) {
      for (; a < shorts.size() && shorts[a] < keyed[j].second; ++a)
        copy(shorts[a]);
      copyKeyed(keyed[j].second);
    }
    for (; a < shorts.size(); ++a)
      copy(shorts[a]);
    slot.list.end = here();
    uint32_t h = narrowHash(slot.key, narrow.shift);
    while (narrowSlots_[static_cast<size_t>(narrow.slots) + (h & narrow.mask)].list.end != 0)
      ++h;
    filled.push_back(static_cast<size_t>(narrow.slots) + (h & narrow.mask));
    narrowSlots_[filled.back()] = slot;
    i = j;
  }
  list.narrow = static_cast<int32_t>(narrows_.size());
  narrows_.push_back(narrow);
  for (size_t at : filled) {
    ListRange deeper = narrowSlots_[at].list;
    narrowLongList(s,
                   std::vector<NarrowEntry>(narrowEntries_.begin() + deeper.begin,
                                            narrowEntries_.begin() + deeper.end),
                   deeper, offset + 2);
    narrowSlots_[at].list = deeper;
  }
}

// The first two levels of the narrowing `narrow` (a list's first) as
// LevelSlot tables: its keys, and the keys of the level below each key
// whose list is narrowed further, with the first key in front.
void CandidateIndex::addLevelSlots(int32_t narrow) {
  std::vector<LevelSlot> pairs, quads;
  const auto slotsOf = [this](const Narrow &n) {
    return std::span<const NarrowSlot>(narrowSlots_.data() + n.slots, size_t{n.mask} + 1);
  };
  for (const NarrowSlot &slot : slotsOf(narrows_[static_cast<size_t>(narrow)])) {
    if (slot.list.begin == slot.list.end)
      continue;
    LevelSlot pair;
    pair.key = slot.key;
    if (slot.list.narrow < 0) {
      pair.kind = kLeafSlot;
      pair.begin = slot.list.begin;
      pair.count = static_cast<uint16_t>(slot.list.end - slot.list.begin);
      pairs.push_back(pair);
      continue;
    }
    const Narrow &next = narrows_[static_cast<size_t>(slot.list.narrow)];
    pair.kind = kDeeperSlot;
    pair.begin = next.shorts.begin;
    pair.count = static_cast<uint16_t>(next.shorts.end - next.shorts.begin);
    pairs.push_back(pair);
    for (const NarrowSlot &below : slotsOf(next)) {
      if (below.list.begin == below.list.end)
        continue;
      LevelSlot quad;
      quad.key = slot.key | uint64_t{below.key} << 32;
      if (below.list.narrow < 0) {
        quad.kind = kLeafSlot;
        quad.begin = below.list.begin;
        quad.count = static_cast<uint16_t>(below.list.end - below.list.begin);
      } else {
        quad.kind = kDeeperSlot;
        quad.begin = below.list.narrow;
      }
      quads.push_back(quad);
    }
  }
  Narrow &n = narrows_[static_cast<size_t>(narrow)];
  n.pairs = placeLevel(pairs, n.pairMask, n.pairShift);
  if (!quads.empty())
    n.quads = placeLevel(quads, n.quadMask, n.quadShift);
}

// Places `slots` in a fresh table of levelSlots_ at most half full, by
// levelHash(); returns where the table starts.
int32_t CandidateIndex::placeLevel(const std::vector<LevelSlot> &slots, uint32_t &mask,
                                   uint8_t &shift) {
  int32_t bits = 1;
  while ((size_t{1} << bits) < 2 * slots.size())
    ++bits;
  mask = (uint32_t{1} << bits) - 1;
  shift = static_cast<uint8_t>(64 - bits);
  const size_t start = levelSlots_.size();
  levelSlots_.resize(start + mask + 1);
  for (const LevelSlot &slot : slots) {
    uint32_t h = levelHash(slot.key, shift);
    while (levelSlots_[start + (h & mask)].kind != kEmptySlot)
      ++h;
    levelSlots_[start + (h & mask)] = slot;
  }
  return static_cast<int32_t>(start);
}

// Adds the run of change list entries [from, to), which share `first`.
void CandidateIndex::addRun(const EngineState &s, CodeWord first, int32_t from, int32_t to) {
  Run run{};
  run.first = first;
  const auto here = [this] { return static_cast<int32_t>(changes_.size()); };
  const auto positionOf = [&](int32_t k) { return s.changeList[static_cast<size_t>(from + k)]; };
  // The changes (by place in the run) with a character as second word, in
  // order of that word and then of the run, and those without, in run order.
  std::vector<std::pair<CodeWord, int32_t>> bySecond;
  std::vector<int32_t> anySecond;
  run.begin = here();
  for (int32_t k = 0; k < to - from; ++k) {
    changes_.push_back(positionOf(k));
    const CodeWord second = wordAt(s, positionOf(k) + 1);
    if (second >= 0)
      bySecond.emplace_back(second, k);
    else
      anySecond.push_back(k);
  }
  run.end = here();
  run.anyBegin = here();
  for (int32_t k : anySecond)
    changes_.push_back(positionOf(k));
  run.anyEnd = here();

  std::sort(bySecond.begin(), bySecond.end());
  size_t distinct = 0;
  for (size_t i = 0; i < bySecond.size(); ++i)
    distinct += i == 0 || bySecond[i].first != bySecond[i - 1].first;
  const int64_t length = to - from;
  const int64_t listEntries =
      static_cast<int64_t>(bySecond.size()) + static_cast<int64_t>(anySecond.size() * distinct);
  if (length < kShortestListedRun || listEntries > kMostListEntriesPerChange * length) {
    runs_.push_back(run);
    return;
  }
  run.secondBegin = static_cast<int32_t>(seconds_.size());
  for (size_t i = 0; i < bySecond.size();) {
    // The changes of one second word merged with those of any second word.
    const int32_t listBegin = here();
    size_t a = 0;
    size_t j = i;
    for (; j < bySecond.size() && bySecond[j].first == bySecond[i].first; ++j) {
      for (; a < anySecond.size() && anySecond[a] < bySecond[j].second; ++a)
        changes_.push_back(positionOf(anySecond[a]));
      changes_.push_back(positionOf(bySecond[j].second));
    }
    for (; a < anySecond.size(); ++a)
      changes_.push_back(positionOf(anySecond[a]));
    seconds_.push_back({bySecond[i].first, listBegin, here()});
    i = j;
  }
  run.secondEnd = static_cast<int32_t>(seconds_.size());
  // Long runs find their list for a second cell below 256 in a table.
  if (length >= kShortestTabledRun) {
    run.secondTable = static_cast<int32_t>(secondTables_.size());
    secondTables_.resize(secondTables_.size() + 256, -1);
    for (int32_t l = run.secondBegin; l < run.secondEnd; ++l) {
      const CodeWord value = seconds_[static_cast<size_t>(l)].second;
      if (value < 256)
        secondTables_[static_cast<size_t>(run.secondTable + value)] = l;
    }
  }
  runs_.push_back(run);
}

const CandidateIndex::Run *CandidateIndex::findRun(const Group &group, uint16_t first) const {
  if (first < 256 && group.lowRuns >= 0) {
    const int32_t r = lowRuns_[static_cast<size_t>(group.lowRuns + first)];
    return r < 0 ? nullptr : &runs_[static_cast<size_t>(r)];
  }
  if (first > 0x7FFF) // no character word has this value
    return nullptr;
  const auto begin = runs_.begin() + group.runBegin;
  const auto end = runs_.begin() + group.runEnd;
  const auto run = std::lower_bound(begin, end, static_cast<CodeWord>(first),
                                    [](const Run &r, CodeWord value) { return r.first < value; });
  return run != end && run->first == static_cast<CodeWord>(first) ? &*run : nullptr;
}

// A second cell that the run's table does not cover: a search of its lists.
CandidateIndex::Lookup CandidateIndex::bySecondWord(const Run &run, uint16_t second) const {
  // No character word equals a cell above 0x7FFF.
  if (second > 0x7FFF)
    return listed(run.anyBegin, run.anyEnd);
  const auto begin = seconds_.begin() + run.secondBegin;
  const auto end = seconds_.begin() + run.secondEnd;
  const auto list =
      std::lower_bound(begin, end, static_cast<CodeWord>(second),
                       [](const SecondList &l, CodeWord value) { return l.second < value; });
  if (list != end && list->second == static_cast<CodeWord>(second))
    return listed(list->begin, list->end);
  return listed(run.anyBegin, run.anyEnd);
}

size_t CandidateIndex::bytes() const {
  return forms_.bytes() + groups_.size() * sizeof(Group) + runs_.size() * sizeof(Run) +
         lowRuns_.size() * sizeof(int32_t) + seconds_.size() * sizeof(SecondList) +
         secondTables_.size() * sizeof(int32_t) + changes_.size() * sizeof(int32_t) +
         prefixes_.size() * sizeof(Prefix) + plains_.size() * sizeof(Plain) +
         direct_.size() * sizeof(DirectFirst) + directSeconds_.size() * sizeof(ListRange) +
         narrows_.size() * sizeof(Narrow) + narrowSlots_.size() * sizeof(NarrowSlot) +
         narrowEntries_.size() * sizeof(NarrowEntry) + narrowWins_.size() * sizeof(NarrowWin) +
         listWins_.size() * sizeof(NarrowWin) + levelSlots_.size() * sizeof(LevelSlot) +
         decisions_.size() * sizeof(DecisionTable) + decisionSlots_.size() * sizeof(DecisionSlot) +
         plainCells_.size() * sizeof(PlainCells);
}

} // namespace vel
