// The candidate index's tables as plain pointers and values, for the
// loops that look up many positions of one group: a copy kept in locals is
// not read again after every byte the loop writes through a char pointer.
// Valid while the index is not rebuilt.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "table/candidate_index.h"

namespace vel {

// The index's tables as plain pointers, for a loop that looks up many
// positions of one group: a copy kept in locals is not read again after
// every byte the loop writes through a char pointer. Valid while the
// index is not rebuilt.
class CandidateIndex::View {
public:
  explicit View(const CandidateIndex &index)
      : index_(&index), lowRuns_(index.lists_.lowRuns.data()), runs_(index.lists_.runs.data()),
        secondTables_(index.lists_.secondTables.data()), seconds_(index.lists_.seconds.data()),
        changes_(index.lists_.changes.data()), prefixes_(index.lists_.prefixes.data()),
        plains_(index.lists_.plains.data()), direct_(index.direct_.direct.data()),
        directSeconds_(index.direct_.directSeconds.data()),
        cellMaps_(index.direct_.cellMaps.data()), narrows_(index.narrowing_.narrows.data()),
        narrowSlots_(index.narrowing_.narrowSlots.data()),
        narrowEntries_(index.narrowing_.narrowEntries.data()) {}

  // The 256 entries of the first cells below 256 of a group with direct
  // tables, or null.
  const DirectFirst *directFirsts(const Group &g) const {
    return g.direct >= 0 ? direct_ + g.direct : nullptr;
  }
  const Plain &plainAt(int32_t entry) const { return plains_[entry]; }
  // The 256 cells of a group's cell map, or null.
  const Cell *cellMap(const Group &g) const {
    return g.cellMap >= 0 ? cellMaps_ + g.cellMap : nullptr;
  }

  // The list of the first cell whose entry is `d` followed by `second`
  // (below 256), or by nothing when `hasSecond` is false: the stretch of
  // changes() that candidatesIn() gives for the same cells.
  const ListRange &directList(const DirectFirst &d, bool hasSecond, uint16_t second) const {
    if (!hasSecond)
      return d.any;
    if (d.seconds < 0)
      return d.whole;
    return directSeconds_[d.seconds + second];
  }
  const Prefix *prefixes() const { return prefixes_; }

  // candidatesIn() of the same index.
  [[gnu::always_inline]] Lookup candidatesIn(const Group &g, uint16_t first, bool hasSecond,
                                             uint16_t second) const {
    if (first < 256 && g.direct >= 0) {
      const DirectFirst &d = direct_[g.direct + first];
      if (!hasSecond)
        return listed(d.any.begin, d.any.end);
      if (d.seconds < 0)
        return listed(d.whole);
      if (second < 256)
        return listed(directSeconds_[d.seconds + second]);
    }
    if (first >= 256 || g.lowRuns < 0)
      return index_->candidatesIn(g, first, hasSecond, second);
    const int32_t r = lowRuns_[g.lowRuns + first];
    if (r < 0)
      return {true, {}};
    const Run &run = runs_[r];
    if (!hasSecond)
      return listed(run.anyBegin, run.anyEnd);
    if (run.secondBegin == run.secondEnd)
      return listed(run.begin, run.end);
    if (second >= 256 || run.secondTable < 0)
      return index_->candidatesIn(g, first, hasSecond, second);
    const int32_t l = secondTables_[run.secondTable + second];
    if (l < 0)
      return listed(run.anyBegin, run.anyEnd);
    return listed(seconds_[l].begin, seconds_[l].end);
  }

  // The changes of a long list (`found.narrow` set) that the cells from
  // `first` leave, in the list's order: narrowed as far as the
  // `available` cells from `first` reach (at least the first five).
  // Where the cells do not reach a level's key, the changes too short to
  // reach it are those left: the others need cells past the input.
  Narrowed narrowed(int32_t narrow, const uint16_t *first, int32_t available) const {
    const Narrow &n = narrows_[narrow];
    // Read from the index, not kept in the view: the loops that copy the
    // view are laid out worse with one more pointer in it.
    const LevelSlot *levels = index_->narrowing_.levelSlots.data();
    const uint64_t pair = NarrowingLevels::narrowKey(first[2], first[3]);
    const bool quadAhead = available >= 6 && n.quads >= 0;
    uint64_t quad = 0;
    uint32_t quadAt = 0;
    if (quadAhead) {
      quad = pair | uint64_t{NarrowingLevels::narrowKey(first[4], first[5])} << 32;
      quadAt = NarrowingLevels::levelHash(quad, n.quadShift);
      __builtin_prefetch(levels + n.quads + (quadAt & n.quadMask));
    }
    const LevelSlot &p = NarrowingLevels::levelSlot(
        levels + n.pairs, n.pairMask, NarrowingLevels::levelHash(pair, n.pairShift), pair);
    if (p.kind == NarrowingLevels::kEmptySlot)
      return listOf(n.shorts);
    if (p.kind == NarrowingLevels::kLeafSlot || !quadAhead)
      return {narrowEntries_ + p.begin, p.count};
    const LevelSlot &q = NarrowingLevels::levelSlot(levels + n.quads, n.quadMask, quadAt, quad);
    if (q.kind == NarrowingLevels::kEmptySlot)
      return {narrowEntries_ + p.begin, p.count};
    if (q.kind == NarrowingLevels::kLeafSlot)
      return {narrowEntries_ + q.begin, q.count};
    return deeper(q.begin, first, available);
  }
  const int32_t *changes() const { return changes_; }
  const Plain *plains() const { return plains_; }
  // What the change of an entry of narrowed() emits when it wins.
  const NarrowWin &winOf(const NarrowEntry &entry) const {
    return index_->narrowing_.narrowWins[static_cast<size_t>(&entry - narrowEntries_)];
  }
  const ListRange *directSeconds() const { return directSeconds_; }
  // What the change of an entry of changes() emits when it wins.
  const NarrowWin &winAt(int32_t entry) const {
    return index_->narrowing_.listWins[static_cast<size_t>(entry)];
  }

private:
  Narrowed listOf(const ListRange &list) const {
    return {narrowEntries_ + list.begin, list.end - list.begin};
  }
  // narrowed() from the third level on, one level after another.
  Narrowed deeper(int32_t narrow, const uint16_t *first, int32_t available) const {
    for (;;) {
      const Narrow &n = narrows_[narrow];
      if (n.offset + 1 >= available)
        return listOf(n.shorts);
      const uint32_t key = NarrowingLevels::narrowKey(first[n.offset], first[n.offset + 1]);
      for (uint32_t h = NarrowingLevels::narrowHash(key, n.shift);; ++h) {
        const NarrowSlot &slot = narrowSlots_[n.slots + (h & n.mask)];
        if (slot.list.begin == slot.list.end)
          return listOf(n.shorts);
        if (slot.key == key) {
          if (slot.list.narrow < 0)
            return listOf(slot.list);
          narrow = slot.list.narrow;
          break;
        }
      }
    }
  }
  Lookup listed(int32_t begin, int32_t end) const {
    return {true, std::span<const int32_t>(changes_ + begin, static_cast<size_t>(end - begin)),
            prefixes_ + begin, plains_ + begin};
  }
  Lookup listed(const ListRange &list) const {
    Lookup found = listed(list.begin, list.end);
    found.narrow = list.narrow;
    return found;
  }

  const CandidateIndex *index_;
  const int32_t *lowRuns_;
  const Run *runs_;
  const int32_t *secondTables_;
  const SecondList *seconds_;
  const int32_t *changes_;
  const Prefix *prefixes_;
  const Plain *plains_;
  const DirectFirst *direct_;
  const ListRange *directSeconds_;
  const Cell *cellMaps_;
  const Narrow *narrows_;
  const NarrowSlot *narrowSlots_;
  const NarrowEntry *narrowEntries_;
};

// The decisions of a group that has them, and the packed replacements,
// as plain pointers and values, for a loop that keeps them in locals.
class CandidateIndex::DecisionView {
public:
  DecisionView(const CandidateIndex &index, const Group &g)
      : plains_(index.lists_.plains.data()), plainCells_(index.decisions_.plainCells.data()),
        undecided_(index.decisions_.decisionSlots.data()) {
    const DecisionTables::DecisionTable &t =
        index.decisions_.decisions[static_cast<size_t>(g.decisions)];
    slots_ = undecided_ + t.slots;
    multipliers_[0] = t.multipliers[0];
    multipliers_[1] = t.multipliers[1];
    shift_ = t.shift;
  }

  // The slot of the first four cells `quad` (the first folded in
  // caseless mode), or of the first two when no slot holds all four, or
  // an undecided one. Chosen without a branch: which of them holds the
  // cells changes from one position to the next.
  [[gnu::always_inline]] const DecisionSlot &decisionOf(uint64_t quad) const {
    const uint64_t pair = (quad & 0xFFFF'FFFF) | DecisionTables::kPairKey;
    const DecisionSlot &q0 = slots_[(quad * multipliers_[0]) >> shift_];
    const DecisionSlot &q1 = slots_[(quad * multipliers_[1]) >> shift_];
    const DecisionSlot &p0 = slots_[(pair * multipliers_[0]) >> shift_];
    const DecisionSlot &p1 = slots_[(pair * multipliers_[1]) >> shift_];
    const DecisionSlot *quads = q0.key == quad ? &q0 : &q1;
    const DecisionSlot *pairs = p0.key == pair ? &p0 : &p1;
    pairs = pairs->key == pair ? pairs : undecided_;
    return *(quads->key == quad ? quads : pairs);
  }
  const Plain &plainAt(int32_t entry) const { return plains_[entry]; }
  const PlainCells &cellsAt(int32_t entry) const { return plainCells_[entry]; }

private:
  const Plain *plains_;
  const PlainCells *plainCells_;
  const DecisionSlot *undecided_; // the first slot
  const DecisionSlot *slots_;
  uint64_t multipliers_[2];
  int32_t shift_;
};

inline CandidateIndex::View CandidateIndex::view() const { return View(*this); }

inline CandidateIndex::DecisionView CandidateIndex::decisionView(const Group &g) const {
  return DecisionView(*this, g);
}

} // namespace vel
