// The narrowing levels of the index: a long candidate list of a plain
// group is cut by the two cells after the next (then by the two after
// those, and so on), so that a position tries the few changes its cells
// leave instead of the whole list; the first two levels are also kept as
// tables found from a position's cells alone. Beside the entries, what
// each change emits when it wins, for the loops that emit without reading
// the change. Only the executor reads them; they are made at load with the
// rest of the index.
//
// Entry points: NarrowingLevels::narrowGroup() once a group's direct
// tables are made; addWins() once every group is narrowed.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "table/candidate_group.h"
#include "table/candidate_lists.h"
#include "table/direct_tables.h"
#include "table/packed_cells.h"

namespace vel {

struct NarrowingLevels {
  // The bits of a packed word that hold its first `held` cells.
  static constexpr uint64_t kHeldMasks[5] = {0, 0xFFFF, 0xFFFF'FFFF, 0xFFFF'FFFF'FFFF,
                                             ~uint64_t{0}};

  // A long list of a plain group cut by the cells `offset` and `offset` + 1
  // after the first (first its changes' third and fourth search words):
  // for each pair that some change has there, the list's changes with that
  // pair and those with too few character words to reach it (`shorts`), in
  // the list's order; such a list can be narrowed again by the next two.
  // The pairs are found in an open-addressed table of `mask` + 1 slots
  // from `slots` in narrowSlots; a slot of an empty list is unused. The
  // lists are of NarrowEntry, in narrowEntries.
  struct Narrow {
    int32_t offset = 2;
    int32_t slots = 0;
    uint32_t mask = 0;
    int32_t shift = 0; // 32 less the bits of mask
    CandidateLists::ListRange shorts;
    // A list's first narrowing (`offset` 2) also has its first two levels
    // in LevelSlot tables (into levelSlots): one by the cells two and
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
    CandidateLists::ListRange list;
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
  // the lists' changes, prefixes and plains. `decides` is set when a hit alone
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
  // the entries of the lists' changes, for a loop that emits without reading the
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

  std::vector<Narrow> narrows;
  std::vector<NarrowSlot> narrowSlots;
  std::vector<NarrowEntry> narrowEntries;
  std::vector<NarrowWin> narrowWins; // one per entry of narrowEntries
  std::vector<NarrowWin> listWins;   // one per entry of the lists' changes
  std::vector<LevelSlot> levelSlots;

  // Narrows the long lists of `group`'s direct tables, each list once:
  // second cells without a list of their own share the run's list of
  // changes of any second word.
  void narrowGroup(const EngineState &state, const CandidateLists &lists, DirectTables &direct,
                   const CandidateGroup &group);
  // What each narrowed entry's change emits when it wins, and with
  // `listsToo` each entry's of the lists.
  void addWins(const EngineState &state, const CandidateLists &lists, bool listsToo);

  size_t bytes() const;
  void clear();

private:
  bool entriesOf(const EngineState &state, const CandidateLists &lists,
                 const CandidateLists::ListRange &list, int32_t known,
                 std::vector<NarrowEntry> &entries) const;
  void narrowLongList(const EngineState &state, const CandidateLists &lists,
                      std::vector<NarrowEntry> entries, CandidateLists::ListRange &list,
                      int32_t offset);
  void addLevelSlots(int32_t narrow);
  int32_t placeLevel(const std::vector<LevelSlot> &slots, uint32_t &mask, uint8_t &shift);
};

} // namespace vel
