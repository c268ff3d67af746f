// The candidate index: for each group, the character-led changes that can
// match at an input position, found from the cell there and the cell after
// it. Built once per load from the sorted group index; the executor walks
// a candidate list in the group's own order and takes the first change that
// matches, so the choice is the same as a walk over the whole run of
// changes with that first word.
//
// In UTF-8 text whose letters share one lead byte, the first cell alone
// leaves about a hundred changes; the second cell leaves a handful.
//
// The index holds four parts, each with its builder: the candidate lists
// (table/candidate_lists.h), the direct tables of the first and second
// cells below 256 (table/direct_tables.h), the narrowing levels of long
// lists (table/narrowing_levels.h) and the decision tables of groups
// without tests (table/decision_tables.h); and an entry per group
// (table/candidate_group.h). The loops read the parts through the views of
// table/candidate_views.h, which this header includes.
//
// Entry points: CandidateIndex::build() after sortGroups(); candidates().
#pragma once

#include <cstdint>
#include <vector>

#include "table/candidate_group.h"
#include "table/candidate_lists.h"
#include "table/decision_tables.h"
#include "table/direct_tables.h"
#include "table/narrowing_levels.h"
#include "table/search_form.h"
#include "table/store_list.h"
#include "table/tested_outcomes.h"

namespace vel {

struct EngineState;

class CandidateIndex {
public:
  // The parts' types under the index's name, as the executor knows them.
  using CellTest = vel::CellTest;
  using StoreList = vel::StoreList;
  static constexpr int kMostTestedStores = StoreList::kMostStores;
  using Prefix = CandidateLists::Prefix;
  using PlainTest = CandidateLists::PlainTest;
  using Plain = CandidateLists::Plain;
  static constexpr int kMostPlainTests = Plain::kMostTests;
  static_assert(kMostTestedStores <= 256); // a test's slot is a byte
  using Lookup = CandidateLists::Lookup;
  using SecondList = CandidateLists::SecondList;
  using Run = CandidateLists::Run;
  using ListRange = CandidateLists::ListRange;
  using PlainLimits = vel::PlainLimits;
  using Range = GroupStretch;
  using Group = CandidateGroup;
  using DirectFirst = DirectTables::DirectFirst;
  using Narrow = NarrowingLevels::Narrow;
  using NarrowSlot = NarrowingLevels::NarrowSlot;
  using LevelSlot = NarrowingLevels::LevelSlot;
  using NarrowEntry = NarrowingLevels::NarrowEntry;
  using NarrowWin = NarrowingLevels::NarrowWin;
  using Narrowed = NarrowingLevels::Narrowed;
  using Ahead = NarrowingLevels::Ahead;
  static constexpr int32_t kShortestNarrowedList = NarrowingLevels::kShortestNarrowedList;
  static constexpr int32_t kMostPackedWins = NarrowingLevels::kMostPackedWins;
  static constexpr int32_t kAheadCells = NarrowingLevels::kAheadCells;
  static Ahead aheadOf(const uint16_t *cells, int32_t available) {
    return NarrowingLevels::aheadOf(cells, available);
  }
  static uint64_t narrowHits(const NarrowEntry *entries, int32_t count, const Ahead &ahead) {
    return NarrowingLevels::narrowHits(entries, count, ahead);
  }
  using Decided = DecisionTables::Decided;
  using PlainCells = DecisionTables::PlainCells;
  using Outcome = DecisionTables::Outcome;
  using DecisionSlot = DecisionTables::DecisionSlot;
  static constexpr uint8_t kUnpacked = DecisionTables::kUnpacked;

  // Whether any group's changes are all plain: one test in the match loop
  // for the tables that have none.
  bool hasPlainGroups() const { return hasPlainGroups_; }
  // Whether a plain group tests the cells around its matches and has the
  // shape the loop of such groups takes (testedShape()).
  bool hasTestedGroups() const { return hasTestedGroups_; }

  // The entry of a group whose changes are all plain, or null.
  const Group *plainGroup(int32_t group) const {
    if (group < 1 || group >= static_cast<int32_t>(groups_.size()))
      return nullptr;
    const Group &g = groups_[static_cast<size_t>(group)];
    return g.plain ? &g : nullptr;
  }

  // Whether a group without changes, in which every cell passes on, can be
  // active: one test in the match loop for the tables that have none.
  bool hasChangelessGroups() const { return hasChangelessGroups_; }
  // Whether a group has no changes (no range, or an empty one).
  bool changeless(int32_t group) const {
    return group >= 1 && group < static_cast<int32_t>(groups_.size()) &&
           groups_[static_cast<size_t>(group)].changeless;
  }

  // The range of a group that has a start, or null.
  const Range *range(int32_t group) const {
    if (group < 1 || group >= static_cast<int32_t>(groups_.size()))
      return nullptr;
    const Group &g = groups_[static_cast<size_t>(group)];
    return g.hasRange ? &g.range : nullptr;
  }

  // Indexes every group of `state` (its change list and table code).
  void build(const EngineState &state);
  void clear();

  // The candidates of `group` for the cell `first` (already folded in
  // caseless mode) followed by `second`, or by nothing when `hasSecond` is
  // false (the input ends after `first`). Runs once per group trial, so
  // the common cases (cells below 256) are table lookups here.
  Lookup candidates(int32_t group, uint16_t first, bool hasSecond, uint16_t second) const {
    if (group < 1 || group >= static_cast<int32_t>(groups_.size()))
      return {};
    const Group &g = groups_[static_cast<size_t>(group)];
    if (!g.indexed)
      return {};
    return candidatesIn(g, first, hasSecond, second);
  }

  // The narrowing (into the narrowing levels) of the list that
  // candidates() gives for the same cells, or -1 when that list has none.
  int32_t narrowOf(int32_t group, uint16_t first, bool hasSecond, uint16_t second) const {
    if (group < 1 || group >= static_cast<int32_t>(groups_.size()))
      return -1;
    const Group &g = groups_[static_cast<size_t>(group)];
    if (g.direct < 0 || first >= 256 || !hasSecond)
      return -1;
    const DirectFirst &d = direct_.direct[static_cast<size_t>(g.direct + first)];
    if (d.seconds < 0)
      return d.whole.narrow;
    return second < 256 ? direct_.directSeconds[static_cast<size_t>(d.seconds + second)].narrow
                        : -1;
  }

  // candidates() in an indexed group's entry.
  Lookup candidatesIn(const Group &g, uint16_t first, bool hasSecond, uint16_t second) const {
    const Run *run = nullptr;
    if (first < 256 && g.lowRuns >= 0) {
      const int32_t r = lists_.lowRuns[static_cast<size_t>(g.lowRuns + first)];
      run = r < 0 ? nullptr : &lists_.runs[static_cast<size_t>(r)];
    } else {
      run = findRun(g, first);
    }
    if (!run)
      return {true, {}};
    // Without a second cell only a change whose second word is no
    // character can match.
    if (!hasSecond)
      return lists_.listed(run->anyBegin, run->anyEnd);
    if (run->secondBegin == run->secondEnd)
      return lists_.listed(run->begin, run->end);
    if (second < 256 && run->secondTable >= 0) {
      const int32_t l = lists_.secondTables[static_cast<size_t>(run->secondTable + second)];
      if (l < 0)
        return lists_.listed(run->anyBegin, run->anyEnd);
      const SecondList &list = lists_.seconds[static_cast<size_t>(l)];
      return lists_.listed(list.begin, list.end);
    }
    return lists_.bySecondWord(*run, second);
  }

  // The index's tables as plain pointers for the loops, and the decisions
  // of a group that has them (table/candidate_views.h).
  class View;
  View view() const;
  class DecisionView;
  DecisionView decisionView(const Group &g) const;

  // The search forms of the table's character-led changes, made with the
  // index, from which the plain changes are made.
  const SearchForms &forms() const { return forms_; }

  // Bytes held, for the memory tests.
  size_t bytes() const;

  // The worked-out trials of a tested group, made by the tested loop and
  // kept with the index, which a new load rebuilds and so forgets them.
  TestedOutcomes &testedOutcomes() { return testedOutcomes_; }

private:
  void indexGroup(const EngineState &state, int32_t group);
  void notePlainGroup(const EngineState &state, Group &group, const std::vector<int32_t> &plainOf);
  void noteChangelessGroups(const EngineState &state);
  void placeTestedStores(const Group &group);
  bool testedShape(const Group &group) const;
  const Run *findRun(const Group &group, uint16_t first) const;

  std::vector<Group> groups_;
  bool hasPlainGroups_ = false;
  bool hasChangelessGroups_ = false;
  bool hasTestedGroups_ = false;
  CandidateLists lists_;
  DirectTables direct_;
  NarrowingLevels narrowing_;
  DecisionTables decisions_;
  SearchForms forms_;
  TestedOutcomes testedOutcomes_;
};

} // namespace vel

// The views, which need the whole class, with it for every user of the
// index.
#include "table/candidate_views.h"
