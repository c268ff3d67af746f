// The group trial of a plain run at one position: its candidates compared
// in the list's order (four cells at once where they fit, a narrowed list
// where the list is long), each with its tests of one cell. A part of the plain run
// (executor/plain_run.cpp), the one file that includes it.
#pragma once

#ifndef VELORA_PLAIN_RUN_PARTS
#error "a part of executor/plain_run.cpp, included by it alone"
#endif

#include <algorithm>
#include <bit>

#include "executor/cell_tests.h"
#include "executor/matcher.h"
#include "instructions/code_reader.h"
#include "table/packed_cells.h"

namespace vel {
namespace {

// Whether the `rest` code words from `code` equal the cells from `cells`.
bool sameCells(const CodeWord *code, const Cell *cells, int32_t rest) {
  for (int32_t k = 0; k < rest; ++k)
    if (static_cast<Cell>(code[k]) != cells[k])
      return false;
  return true;
}

// The stores a group's tests name: their class bitmaps (cells below
// 256) and their lengths, the work one test counts.
// Only the entries of the group's stores are set, by make().
struct TestedStores {
  const uint64_t *bits[CandidateIndex::kMostTestedStores];
  int32_t lengths[CandidateIndex::kMostTestedStores];
  int32_t longest = 0;

  // False when a store holds a cell of 256 or above: the slow way then.
  bool make(EngineState &s, const CandidateIndex::StoreList &stores) {
    for (int32_t k = 0; k < stores.size(); ++k) {
      const StoreClass &cls = upToDateStoreClass(s, stores.stores[k]);
      if (cls.highCells)
        return false;
      bits[k] = cls.bits;
      lengths[k] = cls.length;
      longest = std::max(longest, lengths[k]);
    }
    return true;
  }
  bool has(int slot, Cell c) const { return c < 256 && ((bits[slot][c >> 6] >> (c & 63)) & 1); }
};

// What the tests of a change look at: the input after its character
// words, the output cell before the cursor, the stores.
using TestContext = CellTests<TestedStores>;

// The first of the candidates whose search side matches the cells from
// `after`, and how many were tried; null when none matches. `rest` is the
// winner's, taken where it is known without reading the winner, so that
// the next position's search need not wait for it.
struct Trial {
  const CandidateIndex::Plain *won = nullptr;
  int32_t tried = 0;
  int32_t rest = 0;
};
Trial wonBy(const CandidateIndex::Plain &plain, int32_t tried) {
  return {&plain, tried, plain.rest};
}

// firstMatching() in a long list narrowed by the cells after the next,
// with four cells ahead; a change counts as tried with all those before it
// in the whole list, as the slow way walks it. Kept out of line: inlined,
// it makes the compiler lay out the common case worse.
[[gnu::noinline]] Trial narrowedMatching(const CandidateIndex::View &index,
                                         const CandidateIndex::Lookup &whole, const CodeWord *code,
                                         int32_t after, TestContext &tests) {
  const Cell *cells = tests.window + after;
  const int32_t available = tests.end - after;
  const CandidateIndex::Narrowed found = index.narrowed(whole.narrow, cells - 1, available + 1);
  const CandidateIndex::Ahead ahead = CandidateIndex::aheadOf(cells, available);
  for (int32_t base = 0; base < found.count; base += 64) {
    const CandidateIndex::NarrowEntry *entries = found.entries + base;
    uint64_t hits = CandidateIndex::narrowHits(entries, std::min(found.count - base, 64), ahead);
    for (; hits != 0; hits &= hits - 1) {
      const CandidateIndex::NarrowEntry &entry = entries[std::countr_zero(hits)];
      const CandidateIndex::Plain &plain = index.plains()[entry.origin];
      const int32_t compared = entry.from - 1 + entry.held;
      if (entry.decides) {
        if (compared > available)
          continue;
        return {&plain, entry.place + 1, compared};
      }
      if (plain.rest > available ||
          (plain.rest > compared && !sameCells(code + index.changes()[entry.origin] + 1 + compared,
                                               cells + compared, plain.rest - compared)))
        continue;
      if (plain.testCount == 0 || tests.pass(plain, after + plain.rest))
        return wonBy(plain, entry.place + 1);
    }
  }
  return {nullptr, static_cast<int32_t>(whole.changes.size())};
}

// Inlined into the loops that take positions, which it dominates.
[[gnu::always_inline]] inline Trial firstMatching(const CandidateIndex::View &index,
                                                  const CandidateIndex::Lookup &found,
                                                  const CodeWord *code, int32_t after,
                                                  bool packable, TestContext &tests) {
  const int32_t count = static_cast<int32_t>(found.changes.size());
  if (count == 0)
    return {};
  if (found.narrow >= 0 && packable && tests.end - after >= 4)
    return narrowedMatching(index, found, code, after, tests);
  const Cell *cells = tests.window + after;
  const int32_t available = tests.end - after;
  const auto holds = [&](int32_t i) {
    const CandidateIndex::Plain &plain = found.plains[i];
    return plain.testCount == 0 || tests.pass(plain, after + plain.rest);
  };
  if (packable && available >= 4 && count <= 64) {
    // A plain change has as many leading words packed as it has words
    // after its first, up to four: with four cells ahead the packed
    // compare decides, and longer ones compare the rest. All candidates
    // are compared without a branch; the hits are then taken in order.
    const uint64_t ahead = packedCells(cells);
    uint64_t hits = 0;
    for (int32_t i = 0; i < count; ++i) {
      const CandidateIndex::Prefix &prefix = found.prefixes[i];
      hits |= static_cast<uint64_t>(((ahead ^ prefix.cells) & prefix.mask) == 0) << i;
    }
    for (; hits != 0; hits &= hits - 1) {
      const int32_t i = std::countr_zero(hits);
      const CandidateIndex::Plain &plain = found.plains[i];
      if ((plain.rest <= 4 || (plain.rest <= available && sameCells(code + found.changes[i] + 5,
                                                                    cells + 4, plain.rest - 4))) &&
          holds(i))
        return wonBy(plain, i + 1);
    }
    return {nullptr, count};
  }
  for (int32_t i = 0; i < count; ++i) {
    const CandidateIndex::Plain &plain = found.plains[i];
    if (plain.rest <= available && sameCells(code + found.changes[i] + 1, cells, plain.rest) &&
        holds(i))
      return wonBy(plain, i + 1);
  }
  return {nullptr, count};
}

} // namespace
} // namespace vel
