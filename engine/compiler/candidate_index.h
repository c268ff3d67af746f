// The candidate index: for each group, the character-led changes that can
// match at an input position, found from the cell there and the cell after
// it. Built once per load from the sorted group index; the executor walks
// a candidate list in the group's own order and takes the first change that
// matches, so the choice is the same as a walk over the whole run of
// changes with that first word.
//
// In UTF-8 text whose letters share one lead byte, the first cell alone
// leaves about a hundred changes; the second cell leaves a handful. A
// change whose second search word is a command (or that ends after one
// word) can match whatever the second cell is, so it stands in every list
// of its run, at its place in the order.
//
// Entry points: buildCandidateIndex() after sortGroups(); candidates().
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "commands.h"

namespace vel {

struct EngineState;

class CandidateIndex {
public:
  // Code positions of the first search words of the changes to try, in
  // order; `indexed` is false when the group has no index, and the caller
  // walks the group itself.
  // The character words a change's search side begins with after its
  // first word, up to four, packed as cells (the first in the low 16 bits),
  // so that a change the input rules out is passed over with one compare.
  struct Prefix {
    uint64_t cells = 0;
    int32_t count = 0;
  };
  struct Lookup {
    bool indexed = false;
    std::span<const int32_t> changes;
    const Prefix *prefixes = nullptr; // one per change of `changes`
  };

  // A group's stretch of the change list, cut to the list: its changes
  // from `start`, the command-led ones from `commandStart`, up to `end`.
  struct Range {
    int32_t start = 0, commandStart = 0, end = 0;
  };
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
    const Run *run = nullptr;
    if (first < 256 && g.lowRuns >= 0) {
      const int32_t r = lowRuns_[static_cast<size_t>(g.lowRuns + first)];
      run = r < 0 ? nullptr : &runs_[static_cast<size_t>(r)];
    } else {
      run = findRun(g, first);
    }
    if (!run)
      return {true, {}};
    // Without a second cell only a change whose second word is no
    // character can match.
    if (!hasSecond)
      return listed(run->anyBegin, run->anyEnd);
    if (run->secondBegin == run->secondEnd)
      return listed(run->begin, run->end);
    if (second < 256 && run->secondTable >= 0) {
      const int32_t l = secondTables_[static_cast<size_t>(run->secondTable + second)];
      if (l < 0)
        return listed(run->anyBegin, run->anyEnd);
      const SecondList &list = seconds_[static_cast<size_t>(l)];
      return listed(list.begin, list.end);
    }
    return bySecondWord(*run, second);
  }

  // Bytes held, for the memory tests.
  size_t bytes() const;

private:
  struct SecondList {
    CodeWord second;
    int32_t begin, end; // into changes_
  };
  struct Run {
    CodeWord first;
    int32_t begin, end;       // the whole run, into changes_
    int32_t anyBegin, anyEnd; // the changes whose second word is no character
    int32_t secondBegin = 0;  // into seconds_, sorted by second word; none
    int32_t secondEnd = 0;    //   when the run is walked whole
    int32_t secondTable = -1; // into secondTables_: 256 list numbers, -1 none
  };
  struct Group {
    bool hasRange = false;
    Range range;
    bool indexed = false;
    int32_t runBegin = 0, runEnd = 0; // into runs_, sorted by first word
    int32_t lowRuns = -1;             // into lowRuns_: 256 run numbers, -1 none
  };

  void indexGroup(const EngineState &state, int32_t group);
  void addRun(const EngineState &state, CodeWord first, int32_t from, int32_t to);
  const Run *findRun(const Group &group, uint16_t first) const;
  Lookup bySecondWord(const Run &run, uint16_t second) const;
  Lookup listed(int32_t begin, int32_t end) const {
    return {true,
            std::span<const int32_t>(changes_.data() + begin, static_cast<size_t>(end - begin)),
            prefixes_.data() + begin};
  }

  std::vector<Group> groups_;
  std::vector<Run> runs_;
  std::vector<int32_t> lowRuns_;
  std::vector<SecondList> seconds_;
  std::vector<int32_t> secondTables_;
  std::vector<int32_t> changes_;
  std::vector<Prefix> prefixes_; // one per entry of changes_
};

} // namespace vel
