// The trial of one position of a plain group whose changes test the cells
// around a match, from the candidate index's direct tables: the tested
// loop (executor/tested_run.cpp) makes it where no worked-out outcome
// stands for it, and works the outcomes out with it
// (executor/worked_out_trials.cpp). Entry point: testedTrial().
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "executor/cell_tests.h"
#include "executor/matcher.h"
#include "instructions/code_reader.h"
#include "table/engine_state.h"
#include "table/packed_cells.h"
#include "table/tested_outcomes.h"

namespace vel::tested {

using Plain = CandidateIndex::Plain;

// The stores the group tests as the loop reads them: their class bitmaps
// (cells below 256) side by side in the loop's own frame, and their
// lengths, the work one test counts.
struct TestedClasses {
  uint64_t bits[CandidateIndex::kMostTestedStores][4];
  int32_t lengths[CandidateIndex::kMostTestedStores];
  int32_t longest = 0;

  // False when a store holds a cell of 256 or above.
  bool make(EngineState &s, const CandidateIndex::StoreList &stores) {
    for (int32_t k = 0; k < stores.size(); ++k) {
      const StoreClass &cls = upToDateStoreClass(s, stores.stores[k]);
      if (cls.highCells)
        return false;
      std::memcpy(bits[k], cls.bits, sizeof bits[k]);
      lengths[k] = cls.length;
      longest = std::max(longest, lengths[k]);
    }
    return true;
  }
  bool has(int slot, Cell c) const { return c < 256 && ((bits[slot][c >> 6] >> (c & 63)) & 1); }
};

// What cellTestHolds() asks of a trial's tests: the output cell nearest
// before the match and the store classes, with the work of the store
// tests made.
using Tests = CellTests<TestedClasses>;

// What the loop of a tested group reads and never changes.
struct TestedLoop {
  CandidateIndex::View index;
  const CandidateIndex::DirectFirst *firsts;
  const CodeWord *code;
  const Cell *window;
  const bool *starts;
  int32_t end;          // of the cells in the window
  int32_t positionWork; // the position and the changes led by endfile
  const TestedOutcomes *outcomes;
};

// The first of a position's candidates that matches, how many were tried
// and the cells after the first it matched; `tried` is -1 where the direct
// tables do not decide the trial (a cell of 256 or above).
struct Trial {
  const Plain *won = nullptr;
  int32_t tried = 0;
  int32_t rest = 0;
};

// The group trial at a position whose cell `first` begins a change, from
// the index's direct tables: the candidates one after the other in the
// list's order, each its character words compared first, then its tests
// in order; each candidate counts as tried, its store tests as they are
// made. At least four cells follow the first (the loop leaves the last
// positions of the input to the other ways).
[[gnu::always_inline]] inline Trial testedTrial(const TestedLoop &loop,
                                                const TestedClasses &classes, Cell first,
                                                int32_t after, int32_t newest, int32_t &charged) {
  constexpr Trial kUndecided{nullptr, -1, 0};
  const Cell second = loop.window[after];
  if ((first | second) >= 256)
    return kUndecided;
  // A change that wins whatever follows (DirectFirst::alwaysFirst) is the
  // first of every list of its run, and wins there at once.
  const CandidateIndex::ListRange &list = loop.index.directList(loop.firsts[first], true, second);
  const uint64_t ahead = packedCells(loop.window + after);
  const CandidateIndex::Prefix *const prefixes = loop.index.prefixes() + list.begin;
  const int32_t count = list.end - list.begin;
  Tests tests{loop.window, loop.end, newest >= 0, static_cast<Cell>(newest), &classes};
  Trial trial{nullptr, count, 0};
  for (int32_t i = 0; i < count; ++i) {
    // No change has more than four character words after its first
    // (CandidateIndex::testedShape()): the packed compare decides.
    if (((ahead ^ prefixes[i].cells) & prefixes[i].mask) != 0)
      continue;
    const Plain &plain = loop.index.plains()[list.begin + i];
    bool holds = true;
    for (int t = 0; t < plain.testCount && holds; ++t)
      holds = cellTestHolds(plain.tests[t].kind, int{plain.tests[t].slot}, tests, loop.window,
                            after + plain.rest, loop.end);
    if (holds) {
      trial = Trial{&plain, i + 1, plain.rest};
      break;
    }
  }
  charged = tests.charged;
  return trial;
}

// The replacement of `won` (character words and dup words) collected from
// `to`, the matched cells from `matched`; returns where the next cell goes.
[[gnu::always_inline]] inline Cell *emitReplacement(Cell *to, const CodeWord *words,
                                                    const Plain &won, const Cell *matched) {
  for (int32_t k = 0; k < won.replacementLength; ++k) {
    if (won.dups && words[k] == word(Command::Dup)) {
      for (int32_t m = 0; m <= won.rest; ++m)
        *to++ = matched[m];
    } else {
      *to++ = static_cast<Cell>(words[k]);
    }
  }
  return to;
}

} // namespace vel::tested
