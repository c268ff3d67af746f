// The decision tables of the index: for a plain group without tests, what
// the first four cells of a position (and where needed the next two)
// decide, worked out at load for the list of each first and second cell,
// so that a position of such a group is one or two table reads; beside
// them the packed replacements the winners emit. Only the executor's
// loops read them; they are made at load with the rest of the index.
//
// Entry point: DecisionTables::add() once a group's direct tables are
// made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "table/candidate_group.h"
#include "table/candidate_lists.h"

namespace vel {

struct EngineState;

struct DecisionTables {
  // What the first four cells of a position decide in a plain group
  // without tests, made at load from the list of each first cell below 256
  // and second cell: the winner (a place in the lists' plains, -1 for none), how many
  // changes the trial counts as tried, and the cells it matches. A position
  // whose cells no slot holds, or whose slot is `kUndecided`, takes the
  // group trial. `kChecked`: the winner is `first` when the cells four and
  // five after the first equal `cells` (under `mask`), else `otherwise`;
  // `kDecided` has a `mask` of 0, so that the same compare gives `first`.
  // The slot of a first and second cell alone holds what they decide when
  // no change of their list has the two cells after them.
  enum class Decided : uint8_t { kUndecided, kDecided, kChecked };
  // The cells of a replacement of at most four character words, packed as
  // Prefix packs them, beside each Plain; `count` is -1 for any other.
  struct PlainCells {
    uint64_t cells = 0;
    int32_t count = -1;
  };
  struct Outcome {
    int32_t won = -1;    // the winner's entry
    uint8_t tried = 0;   // the changes counted as tried
    uint8_t length = 0;  // the cells matched
    uint8_t emitted = 0; // the cells of the winner's packed replacement, or kUnpacked
    Decided kind = Decided::kUndecided;
  };
  static constexpr uint8_t kUnpacked = 0xFF;
  struct DecisionSlot {
    uint64_t key = 0; // the cells, packed as Prefix packs them
    Outcome first, otherwise;
    uint32_t cells = 0, mask = 0;
  };
  static_assert(sizeof(DecisionSlot) == 32);
  // The first of decisionSlots is undecided, for cells no table holds.
  // A group's slots, from `slots` in decisionSlots, hold the keys of four
  // cells and those of two (with kPairKey in the place of the other two,
  // which no cell of a plain run has: they are bytes), each in one of two
  // slots, at its hash by either multiplier, so that a lookup reads both
  // at once.
  struct DecisionTable {
    int32_t slots = 0;
    int32_t shift = 63;
    uint64_t multipliers[2] = {};
  };
  static constexpr uint64_t kPairKey = uint64_t{0xFFFF'FFFF} << 32;
  // Lists longer than this are left to the group trial (the count of
  // changes tried is kept in 8 bits).
  static constexpr int32_t kLongestDecidedList = 64;
  // Groups that could have more keys than this are left to the group
  // trial: their tables would not stay in the cache.
  static constexpr size_t kMostDecisionKeys = 4096;

  std::vector<DecisionTable> decisions;
  std::vector<DecisionSlot> decisionSlots;
  std::vector<PlainCells>
      plainCells; // one per entry of the lists' plains, once a group has decisions

  // The decisions of `group` (see DecisionSlot), made from the lists of
  // its first and second cells: sets its `decisions`; none when a list is
  // tested, too long, or the keys too many.
  void add(const EngineState &state, const CandidateLists &lists, CandidateGroup &group);

  size_t bytes() const;
  void clear();

private:
  bool placeDecisions(const std::vector<DecisionSlot> &keyed, DecisionTable &table);
};

} // namespace vel
