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

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "instructions/commands.h"
#include "table/packed_cells.h"
#include "table/search_form.h"
#include "table/tested_outcomes.h"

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
    uint64_t mask = 0; // the low 16 bits of each of the `count` cells
    int32_t count = 0;
  };
  // A change the match loop can take the fast way, made from its search
  // form: character words, then at most kMostPlainTests tests of one cell.
  // `rest` is the number of character words after the first, -1 for any
  // other change.
  // A replacement of character words, dup words, incr of stores in range
  // (each store once) and a store of a store in range as its last word
  // (`plainReplacement`) is run by the fast way itself; a group with any
  // other is left to the slow way.
  static constexpr int kMostPlainTests = 3;
  using CellTest = vel::CellTest;
  static constexpr int kMostTestedStores = 16; // per group
  // The stores a group tests, each once, in a fixed array: the entry of a
  // plain group is copied into locals at every run of positions.
  struct StoreList {
    int16_t stores[kMostTestedStores] = {};
    int32_t count = 0;
    const int16_t *begin() const { return stores; }
    const int16_t *end() const { return stores + count; }
    int32_t size() const { return count; }
    bool empty() const { return count == 0; }
    bool holds(int16_t store) const {
      for (int32_t k = 0; k < count; ++k)
        if (stores[k] == store)
          return true;
      return false;
    }
    // Adds a store not yet listed; false when the list is full.
    bool add(int16_t store) {
      if (holds(store))
        return true;
      if (count == kMostTestedStores)
        return false;
      stores[count++] = store;
      return true;
    }
  };
  // Four bytes, so that a Plain with its tests and the line positions of
  // the debug callbacks stays small.
  struct PlainTest {
    CellTest kind = CellTest::Prec;
    uint8_t slot = 0; // the store's place in its group's testedStores
    int16_t store = 0;
  };
  static_assert(kMostTestedStores <= 256);
  struct Plain {
    int32_t rest = -1;
    int32_t replacement = 0;       // position of the first replacement word
    int32_t replacementLength = 0; // words
    int32_t emitted = 0;           // cells the replacement emits
    uint8_t testCount = 0;
    bool dups = false;             // the replacement has dup, incr or store words
    bool plainReplacement = false; // character words, dup, incr and a last store
    // For the debug callbacks: the table line of the replacement position
    // (what the match callback reports), and whether every word of the
    // replacement lies on it (else the line callback follows the words).
    bool wordsOnOneLine = true;
    int32_t line = 0;
    PlainTest tests[kMostPlainTests];
  };
  struct Lookup {
    bool indexed = false;
    std::span<const int32_t> changes;
    const Prefix *prefixes = nullptr; // one per change of `changes`
    const Plain *plains = nullptr;    // one per change of `changes`
    int32_t narrow = -1;              // into narrows_, for a long list
  };
  // What a group of plain changes alone bounds: the longest candidate
  // list, the most words of a plain replacement and the most cells it
  // emits, the most store tests of a change, and the stores tested; and
  // the changes led by endfile, each counted as tried at every group trial
  // (they cannot match where a cell is ahead).
  struct PlainLimits {
    int32_t longestList = 0;
    int32_t endfileLed = 0;
    int32_t longestReplacement = 0;
    int32_t mostEmitted = 0;
    int32_t mostStoreTests = 0; // a wd tests its store twice
    StoreList testedStores;
    // The stores the replacements increment, and the most incr words of
    // one replacement; whether any replacement has incr or store words.
    StoreList incremented;
    int32_t mostIncrements = 0;
    bool commands = false;
  };
  // A group's stretch of the change list, cut to the list: its changes
  // from `start`, the command-led ones from `commandStart`, up to `end`.
  struct Range {
    int32_t start = 0, commandStart = 0, end = 0;
  };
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
    bool plain = false;               // indexed, every character-led change
                                      // plain, every other led by endfile
    bool tested = false;              // plain, of the tested loop's shape
    bool narrowRuns = false;          // plain without commands, with narrowed lists
    PlainLimits plainLimits;
    int32_t direct = -1;    // into direct_: 256 entries, -1 none
    int32_t decisions = -1; // into decisions_, for a group without tests
  };
  // A stretch of changes_; a long one with a narrowing table.
  struct ListRange {
    int32_t begin = 0, end = 0;
    int32_t narrow = -1; // into narrows_
  };
  // A long list of a plain group cut by the cells `offset` and `offset` + 1
  // after the first (first its changes' third and fourth search words):
  // for each pair that some change has there, the list's changes with that
  // pair and those with too few character words to reach it (`shorts`), in
  // the list's order; such a list can be narrowed again by the next two.
  // The pairs are found in an open-addressed table of `mask` + 1 slots
  // from `slots` in narrowSlots_; a slot of an empty list is unused. The
  // lists are of NarrowEntry, in narrowEntries_.
  struct Narrow {
    int32_t offset = 2;
    int32_t slots = 0;
    uint32_t mask = 0;
    int32_t shift = 0; // 32 less the bits of mask
    ListRange shorts;
    // A list's first narrowing (`offset` 2) also has its first two levels
    // in LevelSlot tables (into levelSlots_): one by the cells two and
    // three after the first, one by the cells two to five. Both slots a
    // position needs are found from its cells alone, so they are read
    // together, and a slot gives the place of its list itself: a lookup
    // waits on two reads, the slot and the list, where the levels one after
    // another would wait on each level's header and slot.
    int32_t pairs = -1, quads = -1;
    uint32_t pairMask = 0, quadMask = 0;
    uint8_t pairShift = 0, quadShift = 0; // 64 less the bits of the masks
  };
  struct NarrowSlot {
    uint32_t key = 0; // narrowKey() of the two cells
    ListRange list;
  };
  // A slot of the first two levels: a key's narrowed list (kLeafSlot), or,
  // where the key's list is narrowed further (kDeeperSlot), the changes of
  // that list too short to reach the next key's cells and, on the second
  // level, the next level's Narrow in `begin`.
  static constexpr uint8_t kEmptySlot = 0, kLeafSlot = 1, kDeeperSlot = 2;
  struct LevelSlot {
    uint64_t key = 0; // narrowKey() of each pair, the first in the low 32 bits
    int32_t begin = 0;
    uint16_t count = 0;
    uint8_t kind = kEmptySlot;
  };
  static_assert(sizeof(LevelSlot) == 16);
  // Lists of a plain group at least this long are narrowed by their third
  // and fourth cells, and then by the next two; shorter ones are compared
  // whole faster.
  static constexpr int32_t kShortestNarrowedList = 32;
  static constexpr int32_t kDeepestNarrowing = 8; // the first word of a narrowing pair
  // A change of a narrowed list, in 16 bytes so that a list is read in few
  // cache lines. The keys on the way to the list have compared the change's
  // character words up to `from` (counted from 1 after the first); the
  // entry holds the next words, up to four (`held`), packed as Prefix packs
  // them, so that most changes are decided here without reading their code.
  // `place` is the change's place in the list it was first narrowed from
  // (the slow way tries that many changes before it), `origin` its entry in
  // changes_, prefixes_ and plains_. `decides` is set when a hit alone
  // makes the change the winner (the keys and the entry compare all its
  // character words and it has no tests), so that the caller learns the
  // match's length without waiting for the change's Plain.
  struct NarrowEntry {
    uint64_t cells = 0;
    uint16_t place = 0;
    uint8_t from = 1;
    uint8_t held = 0;
    int32_t origin : 31 = 0;
    uint32_t decides : 1 = 0;
  };
  static_assert(sizeof(NarrowEntry) == 16);
  // What a change emits when it wins, beside the narrowed entries and
  // the entries of changes_, for a loop that emits without reading the
  // change: its replacement of at most kMostPackedWins character words,
  // packed as Prefix packs them (the first four in cells[0]), and their
  // count; -1 for any other replacement or a change with tests. `rest` is
  // the change's.
  static constexpr int32_t kMostPackedWins = 8;
  struct NarrowWin {
    uint64_t cells[2] = {};
    int32_t count = -1;
    int32_t rest = 0;
  };
  struct Narrowed {
    const NarrowEntry *entries = nullptr;
    int32_t count = 0;
  };
  // The cells after the first cell of a position that an entry can hold,
  // 0 past those ahead.
  static constexpr int32_t kAheadCells = 16;
  static_assert(kDeepestNarrowing + 2 + 3 <= kAheadCells);
  struct Ahead {
    uint16_t cells[kAheadCells] = {};
  };
  static Ahead aheadOf(const uint16_t *cells, int32_t available) {
    Ahead ahead;
    if (available >= kAheadCells)
      std::memcpy(ahead.cells, cells, sizeof ahead.cells);
    else if (available > 0)
      std::memcpy(ahead.cells, cells, sizeof(uint16_t) * static_cast<size_t>(available));
    return ahead;
  }
  // Which of up to 64 entries hold words equal to the cells ahead: bit i
  // for entry i. Compared without a branch; the hits are then taken in
  // order, and each checked for its words beyond those held and for having
  // them all ahead (a word compared with a cell past those ahead met a 0).
  static uint64_t narrowHits(const NarrowEntry *entries, int32_t count, const Ahead &ahead) {
    uint64_t hits = 0;
    for (int32_t i = 0; i < count; ++i) {
      const NarrowEntry &e = entries[i];
      const uint64_t differ =
          (packedCells(ahead.cells + e.from - 1) ^ e.cells) & kHeldMasks[e.held];
      hits |= static_cast<uint64_t>(differ == 0) << i;
    }
    return hits;
  }
  static uint32_t narrowKey(uint16_t third, uint16_t fourth) {
    return uint32_t{third} | uint32_t{fourth} << 16;
  }
  static uint32_t narrowHash(uint32_t key, int32_t shift) { return (key * 0x9E3779B1u) >> shift; }
  static uint32_t levelHash(uint64_t key, uint8_t shift) {
    return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15u) >> shift);
  }
  // The slot of `key`, or the empty slot where its probe ends (a level's
  // table is at most half full).
  static const LevelSlot &levelSlot(const LevelSlot *table, uint32_t mask, uint32_t h,
                                    uint64_t key) {
    for (;; ++h) {
      const LevelSlot &slot = table[h & mask];
      if (slot.kind == kEmptySlot || slot.key == key)
        return slot;
    }
  }
  // What the first four cells of a position decide in a plain group
  // without tests, made at load from the list of each first cell below 256
  // and second cell: the winner (a place in plains_, -1 for none), how many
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
  // The first of decisionSlots_ is undecided, for cells no table holds.
  // A group's slots, from `slots` in decisionSlots_, hold the keys of four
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

  // What a first cell below 256 leads to in one lookup: the lists of its
  // run without a second cell and when no second list is kept, and the
  // 256 lists by second cell (into directSeconds_), -1 when there are none.
  struct DirectFirst {
    ListRange whole, any;
    int32_t seconds = -1;
    // The change that wins whatever follows (the run's first, when it has
    // one search word and no test): an index into changes_.
    int32_t alwaysFirst = -1;
  };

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

  // The narrowing (into narrows_) of the list that candidates() gives for
  // the same cells, or -1 when that list has none.
  int32_t narrowOf(int32_t group, uint16_t first, bool hasSecond, uint16_t second) const {
    if (group < 1 || group >= static_cast<int32_t>(groups_.size()))
      return -1;
    const Group &g = groups_[static_cast<size_t>(group)];
    if (g.direct < 0 || first >= 256 || !hasSecond)
      return -1;
    const DirectFirst &d = direct_[static_cast<size_t>(g.direct + first)];
    if (d.seconds < 0)
      return d.whole.narrow;
    return second < 256 ? directSeconds_[static_cast<size_t>(d.seconds + second)].narrow : -1;
  }

  // candidates() in an indexed group's entry.
  Lookup candidatesIn(const Group &g, uint16_t first, bool hasSecond, uint16_t second) const {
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

  // The index's tables as plain pointers, for a loop that looks up many
  // positions of one group: a copy kept in locals is not read again after
  // every byte the loop writes through a char pointer. Valid while the
  // index is not rebuilt.
  class View {
  public:
    explicit View(const CandidateIndex &index)
        : index_(&index), lowRuns_(index.lowRuns_.data()), runs_(index.runs_.data()),
          secondTables_(index.secondTables_.data()), seconds_(index.seconds_.data()),
          changes_(index.changes_.data()), prefixes_(index.prefixes_.data()),
          plains_(index.plains_.data()), direct_(index.direct_.data()),
          directSeconds_(index.directSeconds_.data()), narrows_(index.narrows_.data()),
          narrowSlots_(index.narrowSlots_.data()), narrowEntries_(index.narrowEntries_.data()) {}

    // The 256 entries of the first cells below 256 of a group with direct
    // tables, or null.
    const DirectFirst *directFirsts(const Group &g) const {
      return g.direct >= 0 ? direct_ + g.direct : nullptr;
    }
    const Plain &plainAt(int32_t entry) const { return plains_[entry]; }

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
      const LevelSlot *levels = index_->levelSlots_.data();
      const uint64_t pair = narrowKey(first[2], first[3]);
      const bool quadAhead = available >= 6 && n.quads >= 0;
      uint64_t quad = 0;
      uint32_t quadAt = 0;
      if (quadAhead) {
        quad = pair | uint64_t{narrowKey(first[4], first[5])} << 32;
        quadAt = levelHash(quad, n.quadShift);
        __builtin_prefetch(levels + n.quads + (quadAt & n.quadMask));
      }
      const LevelSlot &p =
          levelSlot(levels + n.pairs, n.pairMask, levelHash(pair, n.pairShift), pair);
      if (p.kind == kEmptySlot)
        return listOf(n.shorts);
      if (p.kind == kLeafSlot || !quadAhead)
        return {narrowEntries_ + p.begin, p.count};
      const LevelSlot &q = levelSlot(levels + n.quads, n.quadMask, quadAt, quad);
      if (q.kind == kEmptySlot)
        return {narrowEntries_ + p.begin, p.count};
      if (q.kind == kLeafSlot)
        return {narrowEntries_ + q.begin, q.count};
      return deeper(q.begin, first, available);
    }
    const int32_t *changes() const { return changes_; }
    const Plain *plains() const { return plains_; }
    // What the change of an entry of narrowed() emits when it wins.
    const NarrowWin &winOf(const NarrowEntry &entry) const {
      return index_->narrowWins_[static_cast<size_t>(&entry - narrowEntries_)];
    }
    const ListRange *directSeconds() const { return directSeconds_; }
    // What the change of an entry of changes() emits when it wins.
    const NarrowWin &winAt(int32_t entry) const {
      return index_->listWins_[static_cast<size_t>(entry)];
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
        const uint32_t key = narrowKey(first[n.offset], first[n.offset + 1]);
        for (uint32_t h = narrowHash(key, n.shift);; ++h) {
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
    const Narrow *narrows_;
    const NarrowSlot *narrowSlots_;
    const NarrowEntry *narrowEntries_;
  };
  View view() const { return View(*this); }

  // The decisions of a group that has them, and the packed replacements,
  // as plain pointers and values, for a loop that keeps them in locals.
  class DecisionView {
  public:
    DecisionView(const CandidateIndex &index, const Group &g)
        : plains_(index.plains_.data()), plainCells_(index.plainCells_.data()),
          undecided_(index.decisionSlots_.data()) {
      const DecisionTable &t = index.decisions_[static_cast<size_t>(g.decisions)];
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
      const uint64_t pair = (quad & 0xFFFF'FFFF) | kPairKey;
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
  DecisionView decisionView(const Group &g) const { return DecisionView(*this, g); }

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
  void addRun(const EngineState &state, CodeWord first, int32_t from, int32_t to);
  void notePlainGroup(const EngineState &state, Group &group, const std::vector<int32_t> &plainOf);
  void addDirectTables(const EngineState &state, Group &group);
  void placeTestedStores(const Group &group);
  bool testedShape(const Group &group) const;
  bool entriesOf(const EngineState &state, const ListRange &list, int32_t known,
                 std::vector<NarrowEntry> &entries) const;
  void narrowLongList(const EngineState &state, std::vector<NarrowEntry> entries, ListRange &list,
                      int32_t offset);
  void addLevelSlots(int32_t narrow);
  int32_t placeLevel(const std::vector<LevelSlot> &slots, uint32_t &mask, uint8_t &shift);
  void addDecisions(const EngineState &state, Group &group);
  bool placeDecisions(const std::vector<DecisionSlot> &keyed, DecisionTable &table);
  const Run *findRun(const Group &group, uint16_t first) const;
  Lookup bySecondWord(const Run &run, uint16_t second) const;
  Lookup listed(int32_t begin, int32_t end) const {
    return {true,
            std::span<const int32_t>(changes_.data() + begin, static_cast<size_t>(end - begin)),
            prefixes_.data() + begin, plains_.data() + begin};
  }

  std::vector<Group> groups_;
  bool hasPlainGroups_ = false;
  bool hasTestedGroups_ = false;
  std::vector<Run> runs_;
  std::vector<int32_t> lowRuns_;
  std::vector<SecondList> seconds_;
  std::vector<int32_t> secondTables_;
  std::vector<int32_t> changes_;
  std::vector<Prefix> prefixes_; // one per entry of changes_
  std::vector<Plain> plains_;    // one per entry of changes_
  std::vector<DirectFirst> direct_;
  std::vector<ListRange> directSeconds_;
  std::vector<Narrow> narrows_;
  std::vector<NarrowSlot> narrowSlots_;
  std::vector<NarrowEntry> narrowEntries_;
  std::vector<NarrowWin> narrowWins_; // one per entry of narrowEntries_
  std::vector<NarrowWin> listWins_;   // one per entry of changes_
  std::vector<LevelSlot> levelSlots_;
  std::vector<DecisionTable> decisions_;
  std::vector<DecisionSlot> decisionSlots_;
  std::vector<PlainCells> plainCells_; // one per entry of plains_, once a group has decisions

  // The bits of a packed word that hold its first `held` cells.
  static constexpr uint64_t kHeldMasks[5] = {0, 0xFFFF, 0xFFFF'FFFF, 0xFFFF'FFFF'FFFF,
                                             ~uint64_t{0}};
  SearchForms forms_;
  TestedOutcomes testedOutcomes_;
};

} // namespace vel
