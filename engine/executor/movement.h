// Moving text between output and input: back and backu put emitted cells
// in front of the cursor to be matched again; fwd, omit, fwdu and omitu
// pass input cells to the output unchanged or drop them.
#pragma once

#include <cstdint>

#include "table/engine_state.h"

namespace vel {

// Moves `count` cells (whole UTF-8 characters in character form) from the
// active store, or from the back buffer, back in front of the cursor.
// Stepping back over the end of the input counts as one step.
void backUp(EngineState &s, int32_t count, bool characterForm);

enum class MoveResult {
  Done,
  NeedInput, // the source ran out first; the move goes on when resumed
  RanOut,    // the input ended first; processing has finished
};

// Moves `count` input cells (characters) on, emitting them when `copy` is
// set. Counts larger than the window are served by refilling it as the
// move goes on. A move resumed after NeedInput continues where it stopped.
MoveResult moveForward(EngineState &s, int32_t count, bool copy, bool characterForm);

// The count of the store value form of back: the number held in a store.
int32_t backCountFromStore(EngineState &s, int32_t store);

} // namespace vel
