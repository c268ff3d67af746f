// The decision tables' builder.
#include "table/decision_tables.h"

#include <algorithm>

#include "table/index_code.h"

namespace vel {
namespace {

// The cells of a plain replacement of at most four character words.
DecisionTables::PlainCells packedReplacement(const EngineState &s,
                                             const CandidateLists::Plain &plain) {
  DecisionTables::PlainCells packed;
  if (plain.rest < 0 || !plain.plainReplacement || plain.dups || plain.replacementLength > 4)
    return packed;
  for (int32_t k = 0; k < plain.replacementLength; ++k) {
    const CodeWord w = indexedWordAt(s, plain.replacement + k);
    if (w < 0)
      return packed;
    packed.cells |= uint64_t{static_cast<uint16_t>(w)} << (16 * k);
  }
  packed.count = plain.replacementLength;
  return packed;
}

// What the changes `begin` to `end` of a list (of a group without tests)
// decide where the cells two and three after the first are `key` (packed,
// the first in the low 16 bits), or, with `key` null, where no change of
// the list with words there has them. The changes are taken in order, each
// matching, not matching, matching where the cells four and five agree
// (one such change may stand before the winner), or undecided.
DecisionTables::DecisionSlot listDecision(const EngineState &s, const int32_t *changes,
                                          const CandidateLists::Prefix *prefixes,
                                          const CandidateLists::Plain *plains, int32_t count,
                                          const uint32_t *key) {
  using Decided = DecisionTables::Decided;
  DecisionTables::DecisionSlot slot;
  DecisionTables::Outcome *next = &slot.first;
  const DecisionTables::Outcome none{-1, static_cast<uint8_t>(count), 0, 0, Decided::kDecided};
  for (int32_t k = 0; k < count; ++k) {
    const CandidateLists::Prefix &prefix = prefixes[k];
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
    const DecisionTables::Outcome outcome{k, static_cast<uint8_t>(k + 1),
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
      slot.cells |= static_cast<uint32_t>(static_cast<uint16_t>(indexedWordAt(s, changes[k] + 5)))
                    << 16;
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
void DecisionTables::add(const EngineState &s, const CandidateLists &lists, CandidateGroup &group) {
  const PlainLimits &limits = group.plainLimits;
  if (limits.mostStoreTests > 0 || limits.commands || group.lowRuns < 0)
    return;
  // At most a key per list and one per change of a list.
  size_t mostKeys = 0;
  for (int32_t r = group.runBegin; r < group.runEnd; ++r)
    for (int32_t l = lists.runs[static_cast<size_t>(r)].secondBegin;
         l < lists.runs[static_cast<size_t>(r)].secondEnd; ++l)
      mostKeys += 1 + static_cast<size_t>(lists.seconds[static_cast<size_t>(l)].end -
                                          lists.seconds[static_cast<size_t>(l)].begin);
  if (mostKeys > kMostDecisionKeys)
    return;
  if (plainCells.empty()) {
    plainCells.reserve(lists.plains.size());
    for (const CandidateLists::Plain &plain : lists.plains)
      plainCells.push_back(packedReplacement(s, plain));
  }
  std::vector<DecisionSlot> keyed;
  bool paired = false;
  for (int32_t first = 0; first < 256; ++first) {
    const int32_t r = lists.lowRuns[static_cast<size_t>(group.lowRuns + first)];
    if (r < 0)
      continue;
    const CandidateLists::Run &run = lists.runs[static_cast<size_t>(r)];
    for (int32_t l = run.secondBegin; l < run.secondEnd; ++l) {
      const CandidateLists::SecondList &list = lists.seconds[static_cast<size_t>(l)];
      const int32_t count = list.end - list.begin;
      if (count > kLongestDecidedList)
        continue;
      const int32_t *changes = lists.changes.data() + list.begin;
      const CandidateLists::Prefix *prefixes = lists.prefixes.data() + list.begin;
      const CandidateLists::Plain *plains = lists.plains.data() + list.begin;
      if (std::any_of(plains, plains + count,
                      [](const CandidateLists::Plain &p) { return p.testCount > 0; }))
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
          const int32_t packed = plainCells[static_cast<size_t>(o->won)].count;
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
  if (decisionSlots.empty())
    decisionSlots.emplace_back(); // undecided
  if (!placeDecisions(keyed, table))
    return;
  group.decisions = static_cast<int32_t>(decisions.size());
  decisions.push_back(table);
}

// Puts each of `keyed` in one of the two slots its key hashes to (a
// cuckoo table), trying wider tables and other multipliers until all fit;
// a slot no key takes is undecided. False when none fits.
bool DecisionTables::placeDecisions(const std::vector<DecisionSlot> &keyed, DecisionTable &table) {
  constexpr uint64_t kMultipliers[] = {
      0x9E3779B97F4A7C15u, 0xC2B2AE3D27D4EB4Fu, 0x165667B19E3779F9u, 0xD6E8FEB86659FD93u,
      0xFF51AFD7ED558CCDu, 0xC4CEB9FE1A85EC53u, 0x94D049BB133111EBu, 0xBF58476D1CE4E5B9u};
  int32_t bits = 1;
  while ((size_t{1} << bits) < 2 * keyed.size())
    ++bits;
  for (; bits <= 16; ++bits) {
    for (size_t m = 0; m + 1 < std::size(kMultipliers); ++m) {
      DecisionTable t;
      t.slots = static_cast<int32_t>(decisionSlots.size());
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
      decisionSlots.insert(decisionSlots.end(), slots.begin(), slots.end());
      table = t;
      return true;
    }
  }
  return false;
}

size_t DecisionTables::bytes() const {
  return decisions.size() * sizeof(DecisionTable) + decisionSlots.size() * sizeof(DecisionSlot) +
         plainCells.size() * sizeof(PlainCells);
}

void DecisionTables::clear() {
  std::vector<DecisionTable>().swap(decisions);
  std::vector<DecisionSlot>().swap(decisionSlots);
  std::vector<PlainCells>().swap(plainCells);
}

} // namespace vel
