// Matching changes at the input cursor: the group trial with its two
// candidate slots, the walk over a search side, the search-side commands
// (any, prec, fol, wd, cont, endfile and the u forms), the one evaluation
// of a test of one cell that the group trial and the plain run share, and
// the first-character set with which the match loop passes over positions
// at which no change can begin. Entry point: tryGroup().
#pragma once

#include <cstdint>

#include "table/engine_state.h"
#include "table/search_form.h"

namespace vel {

// Tries the changes of one group at the cursor (whose cell, folded in
// caseless mode, is match.foldedCell). On a winner: fills match.winner,
// sets matchGroup, advances the cursor past the match and returns the
// winning slot (0 command-led, 1 character-led); otherwise -1.
int32_t tryGroup(EngineState &s, int32_t group);

// Turns off (on by default) on this thread the group trial's use of the
// narrowed lists of long candidate lists, so that tests can compare it with
// the walk over the whole list.
void setNarrowedTrialsForTesting(bool on);

// Marks the low bytes that can begin a match in the active groups.
void buildFirstCharSet(EngineState &s);

// Whether a store holds a cell (in caseless mode, by lower-case forms).
bool storeHasCell(EngineState &s, int32_t store, Cell cell);

// The class bitmap of a valid store, made afresh if the store changed
// since it was made; no work is counted. For a loop that tests one store
// many times while nothing writes to it.
const StoreClass &upToDateStoreClass(EngineState &s, int32_t store);

// Whether a store holds the UTF-8 character made of `count` cells, walking
// the store character by character and comparing exactly. A character
// whose lead byte announces more cells than its text holds is as long as
// the cells there are.
bool storeHasCharacter(EngineState &s, int32_t store, const Cell *cells, int32_t count);

// Whether a test of one cell (classifyCellTest()) holds with the input at
// window position `p` (the cell a fol or wd looks at), the window's cells
// ending at `end`. `tests` gives the output cell nearest before the match
// (bool nearest(Cell &), false when there is none, leaving the cell as it
// was) and tests a cell against the test's store (bool inStore(store,
// Cell)), counting the work as its way counts it. A wd before any output
// sees the back buffer's fill.
template <typename Tests, typename Store>
[[gnu::always_inline]] inline bool cellTestHolds(CellTest kind, Store store, Tests &tests,
                                                 const Cell *window, int32_t p, int32_t end) {
  switch (kind) {
  case CellTest::Prec: {
    Cell cell = 0;
    return tests.nearest(cell) && tests.inStore(store, cell);
  }
  case CellTest::Fol:
    return p < end && tests.inStore(store, window[p]);
  case CellTest::Wd: {
    if (p >= end)
      return false;
    Cell before = CellRing::kFill;
    tests.nearest(before);
    return tests.inStore(store, before) && tests.inStore(store, window[p]);
  }
  }
  return false;
}

} // namespace vel
