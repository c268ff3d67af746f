// What the tests of one cell (prec, fol, wd) of a change ask while a fast
// loop tries the change: the input they look at, the output cell nearest
// before the match, and the classes of the stores tested, counting the
// work of each store test made (the length of its store). The one context
// of cellTestHolds() for the plain run's trials, its first-cell run and
// the tested loop.
#pragma once

#include <cstdint>

#include "executor/matcher.h"
#include "table/engine_state.h"

namespace vel {

// `Classes` gives has(slot, cell), the store's membership of a cell below
// 256, and lengths[slot].
template <class Classes> struct CellTests {
  const Cell *window;
  int32_t end; // of the cells in the window
  bool hasNewest;
  Cell newest;
  const Classes *classes;
  int32_t charged = 0; // the work of the store tests made

  bool inStore(int slot, Cell c) {
    charged += classes->lengths[slot];
    return classes->has(slot, c);
  }
  bool nearest(Cell &cell) const {
    if (hasNewest)
      cell = newest;
    return hasNewest;
  }

  // The tests of `plain` in order, as the search walk makes them, stopping
  // at the first that fails; `after` is the input position after its
  // character words.
  bool pass(const CandidateIndex::Plain &plain, int32_t after) {
    for (int t = 0; t < plain.testCount; ++t) {
      const CandidateIndex::PlainTest &test = plain.tests[t];
      if (!cellTestHolds(test.kind, int{test.slot}, *this, window, after, end))
        return false;
    }
    return true;
  }
};

} // namespace vel
