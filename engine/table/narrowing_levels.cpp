// The narrowing levels' builder.
#include "table/narrowing_levels.h"

#include <algorithm>
#include <map>
#include <span>

#include "table/index_code.h"

namespace vel {
namespace {

// The packed replacement of a plain change of at most kMostPackedWins
// character words, or a NarrowWin of count -1.
NarrowingLevels::NarrowWin narrowWin(const EngineState &s, const CandidateLists::Plain &plain) {
  NarrowingLevels::NarrowWin win;
  if (!plain.plainReplacement || plain.dups || plain.testCount != 0 ||
      plain.replacementLength > NarrowingLevels::kMostPackedWins)
    return win;
  for (int32_t k = 0; k < plain.replacementLength; ++k) {
    const CodeWord w = indexedWordAt(s, plain.replacement + k);
    if (w < 0)
      return win;
    win.cells[k / 4] |= uint64_t{static_cast<uint16_t>(w)} << (16 * (k % 4));
  }
  win.count = plain.replacementLength;
  win.rest = plain.rest;
  return win;
}

// The narrowed list entry of the change whose first search word is at
// `pos`, with the plain form `plain`, of whose character words after the
// first the way to the list has compared the first `known`.
NarrowingLevels::NarrowEntry narrowEntry(const EngineState &s, int32_t pos,
                                         const CandidateLists::Plain &plain, int32_t known,
                                         int32_t place, int32_t origin) {
  NarrowingLevels::NarrowEntry entry;
  const int32_t rest = plain.rest;
  known = std::min(known, rest);
  entry.from = static_cast<uint8_t>(known + 1);
  entry.held = static_cast<uint8_t>(std::min(rest - known, 4));
  for (int32_t k = 0; k < entry.held; ++k)
    entry.cells |= uint64_t{static_cast<uint16_t>(indexedWordAt(s, pos + entry.from + k))}
                   << (16 * k);
  entry.place = static_cast<uint16_t>(place);
  entry.origin = origin;
  entry.decides = plain.testCount == 0 && rest == known + entry.held;
  return entry;
}

// The entries keyed by their changes' search words `offset` and `offset`
// + 1 after the first (by key, then place) and the short ones, too short
// to reach them, by place; each by its place in `entries`.
void splitByKey(const EngineState &s, const CandidateLists &lists,
                const std::vector<NarrowingLevels::NarrowEntry> &entries, int32_t offset,
                std::vector<std::pair<uint32_t, int32_t>> &keyed, std::vector<int32_t> &shorts) {
  for (int32_t k = 0; k < static_cast<int32_t>(entries.size()); ++k) {
    const int32_t origin = entries[static_cast<size_t>(k)].origin;
    const int32_t pos = lists.changes[static_cast<size_t>(origin)];
    const CodeWord third = indexedWordAt(s, pos + offset);
    const CodeWord fourth = indexedWordAt(s, pos + offset + 1);
    const int32_t rest = lists.plains[static_cast<size_t>(origin)].rest;
    // A change has these words when its character words reach them.
    if (rest >= offset + 1 && third >= 0 && fourth >= 0)
      keyed.emplace_back(
          NarrowingLevels::narrowKey(static_cast<uint16_t>(third), static_cast<uint16_t>(fourth)),
          k);
    else
      shorts.push_back(k);
  }
  std::sort(keyed.begin(), keyed.end());
}

} // namespace

void NarrowingLevels::narrowGroup(const EngineState &s, const CandidateLists &lists,
                                  DirectTables &direct, const CandidateGroup &group) {
  // Narrowing adds to the lists' entries, which the direct tables point
  // into, so it comes once they are all made.
  std::map<std::pair<int32_t, int32_t>, int32_t> narrowedAt; // list to its narrow
  // `known`: the list's changes have the second cell as their first word
  // after the first.
  const auto narrowOnce = [&](CandidateLists::ListRange &list, int32_t known) {
    const auto [done, fresh] = narrowedAt.try_emplace({list.begin, list.end}, -1);
    if (fresh && list.end - list.begin >= kShortestNarrowedList) {
      std::vector<NarrowEntry> entries;
      if (entriesOf(s, lists, list, known, entries))
        narrowLongList(s, lists, std::move(entries), list, 2);
      if (list.narrow >= 0)
        addLevelSlots(list.narrow);
      done->second = list.narrow;
    }
    list.narrow = done->second;
  };
  for (int32_t first = 0; first < 256; ++first) {
    DirectTables::DirectFirst &d = direct.direct[static_cast<size_t>(group.direct + first)];
    if (lists.lowRuns[static_cast<size_t>(group.lowRuns + first)] < 0)
      continue;
    // A run with lists by second cell is looked up by them alone.
    if (d.seconds < 0)
      narrowOnce(d.whole, 0);
    else
      for (int32_t second = 0; second < 256; ++second)
        narrowOnce(direct.directSeconds[static_cast<size_t>(d.seconds + second)], 1);
  }
}

void NarrowingLevels::addWins(const EngineState &s, const CandidateLists &lists, bool listsToo) {
  narrowWins.reserve(narrowEntries.size());
  for (const NarrowEntry &entry : narrowEntries)
    narrowWins.push_back(narrowWin(s, lists.plains[static_cast<size_t>(entry.origin)]));
  if (!listsToo)
    return;
  listWins.reserve(lists.plains.size());
  for (const CandidateLists::Plain &plain : lists.plains)
    listWins.push_back(narrowWin(s, plain));
}

// The narrowed list entries of the changes of `list`, in order, of which
// the way to the list has compared the first `known` words after the first;
// false when a place is beyond what an entry holds (too rare to narrow for).
bool NarrowingLevels::entriesOf(const EngineState &s, const CandidateLists &lists,
                                const CandidateLists::ListRange &list, int32_t known,
                                std::vector<NarrowEntry> &entries) const {
  if (list.end - list.begin > UINT16_MAX)
    return false;
  for (int32_t k = list.begin; k < list.end; ++k)
    entries.push_back(narrowEntry(s, lists.changes[static_cast<size_t>(k)],
                                  lists.plains[static_cast<size_t>(k)], known, k - list.begin, k));
  return true;
}

// Gives a long list its narrowing table by its changes' search words
// `offset` and `offset` + 1 after the first (see Narrow), when the copies
// of its short changes in every narrowed list stay within a few per
// change; a narrowed list that is still long is narrowed by the two words
// after those. `entries` are the list's changes in order.
void NarrowingLevels::narrowLongList(const EngineState &s, const CandidateLists &lists,
                                     std::vector<NarrowEntry> entries,
                                     CandidateLists::ListRange &list, int32_t offset) {
  const int32_t length = static_cast<int32_t>(entries.size());
  if (length < kShortestNarrowedList || offset > kDeepestNarrowing)
    return;
  std::vector<std::pair<uint32_t, int32_t>> keyed;
  std::vector<int32_t> shorts;
  splitByKey(s, lists, entries, offset, keyed, shorts);
  size_t distinct = 0;
  for (size_t i = 0; i < keyed.size(); ++i)
    distinct += i == 0 || keyed[i].first != keyed[i - 1].first;
  if (distinct == 0 || keyed.size() + shorts.size() * distinct >
                           size_t{CandidateLists::kMostListEntriesPerChange} * length)
    return;
  const auto copy = [&](int32_t k) { narrowEntries.push_back(entries[static_cast<size_t>(k)]); };
  // A keyed change in the list of its key: when the way to this list has
  // compared its words up to the key, the key's words are compared too.
  const auto copyKeyed = [&](int32_t k) {
    NarrowEntry entry = entries[static_cast<size_t>(k)];
    if (entry.from >= offset) {
      const int32_t origin = entry.origin;
      entry = narrowEntry(s, lists.changes[static_cast<size_t>(origin)],
                          lists.plains[static_cast<size_t>(origin)],
                          std::max(entry.from - 1, offset + 1), entry.place, origin);
    }
    narrowEntries.push_back(entry);
  };
  const auto here = [this] { return static_cast<int32_t>(narrowEntries.size()); };
  Narrow narrow;
  narrow.offset = offset;
  int32_t bits = 1;
  while ((size_t{1} << bits) < 2 * distinct)
    ++bits;
  narrow.mask = (uint32_t{1} << bits) - 1;
  narrow.shift = 32 - bits;
  narrow.slots = static_cast<int32_t>(narrowSlots.size());
  narrowSlots.resize(narrowSlots.size() + narrow.mask + 1);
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
    while (narrowSlots[static_cast<size_t>(narrow.slots) + (h & narrow.mask)].list.end != 0)
      ++h;
    filled.push_back(static_cast<size_t>(narrow.slots) + (h & narrow.mask));
    narrowSlots[filled.back()] = slot;
    i = j;
  }
  list.narrow = static_cast<int32_t>(narrows.size());
  narrows.push_back(narrow);
  for (size_t at : filled) {
    CandidateLists::ListRange deeper = narrowSlots[at].list;
    narrowLongList(s, lists,
                   std::vector<NarrowEntry>(narrowEntries.begin() + deeper.begin,
                                            narrowEntries.begin() + deeper.end),
                   deeper, offset + 2);
    narrowSlots[at].list = deeper;
  }
}

// The first two levels of the narrowing `narrow` (a list's first) as
// LevelSlot tables: its keys, and the keys of the level below each key
// whose list is narrowed further, with the first key in front.
void NarrowingLevels::addLevelSlots(int32_t narrow) {
  std::vector<LevelSlot> pairs, quads;
  const auto slotsOf = [this](const Narrow &n) {
    return std::span<const NarrowSlot>(narrowSlots.data() + n.slots, size_t{n.mask} + 1);
  };
  for (const NarrowSlot &slot : slotsOf(narrows[static_cast<size_t>(narrow)])) {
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
    const Narrow &next = narrows[static_cast<size_t>(slot.list.narrow)];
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
  Narrow &n = narrows[static_cast<size_t>(narrow)];
  n.pairs = placeLevel(pairs, n.pairMask, n.pairShift);
  if (!quads.empty())
    n.quads = placeLevel(quads, n.quadMask, n.quadShift);
}

// Places `slots` in a fresh table of levelSlots at most half full, by
// levelHash(); returns where the table starts.
int32_t NarrowingLevels::placeLevel(const std::vector<LevelSlot> &slots, uint32_t &mask,
                                    uint8_t &shift) {
  int32_t bits = 1;
  while ((size_t{1} << bits) < 2 * slots.size())
    ++bits;
  mask = (uint32_t{1} << bits) - 1;
  shift = static_cast<uint8_t>(64 - bits);
  const size_t start = levelSlots.size();
  levelSlots.resize(start + mask + 1);
  for (const LevelSlot &slot : slots) {
    uint32_t h = levelHash(slot.key, shift);
    while (levelSlots[start + (h & mask)].kind != kEmptySlot)
      ++h;
    levelSlots[start + (h & mask)] = slot;
  }
  return static_cast<int32_t>(start);
}

size_t NarrowingLevels::bytes() const {
  return narrows.size() * sizeof(Narrow) + narrowSlots.size() * sizeof(NarrowSlot) +
         narrowEntries.size() * sizeof(NarrowEntry) + narrowWins.size() * sizeof(NarrowWin) +
         listWins.size() * sizeof(NarrowWin) + levelSlots.size() * sizeof(LevelSlot);
}

void NarrowingLevels::clear() {
  std::vector<Narrow>().swap(narrows);
  std::vector<NarrowSlot>().swap(narrowSlots);
  std::vector<NarrowEntry>().swap(narrowEntries);
  std::vector<NarrowWin>().swap(narrowWins);
  std::vector<NarrowWin>().swap(listWins);
  std::vector<LevelSlot>().swap(levelSlots);
}

} // namespace vel
