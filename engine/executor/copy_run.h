// The match loop's fast way through a group without changes, where every
// cell passes on as it came (a table that only sets options, a group
// switched to for a stretch that stays as it is). Entry point:
// runCopiedCells(), called by the match loop before it takes a position
// the slow way.
#pragma once

#include "table/engine_state.h"

namespace vel {

// Whether runCopiedCells() can take the positions from the cursor: the one
// active group has no changes, nothing is stored, each byte is a cell of
// its own and the window is as refills leave it.
bool copyRunPossible(const EngineState &s);

// Takes the positions from the cursor as the match loop would, passing
// each cell on, up to the first one at which the loop would do more: the
// end of the input, the progress callback, the byte that fills the output
// area; where a refill needs more input than the source holds, it makes
// the loop's own refill (which asks the input filter, or waits for the
// next call) and goes on. The window, the ring, the output area, the
// source and the count of work are left as the loop leaves them. Returns
// whether it changed anything.
bool runCopiedCells(EngineState &s);

// Turns the copy run off (on by default) on this thread, so that tests can
// compare it with the slow way.
void setCopyRunsForTesting(bool on);

} // namespace vel
