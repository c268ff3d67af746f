// The change executor's processing step. Entry point: runExecutor(), run
// by every processing call once it has set the input source and the
// output area.
#pragma once

#include "table/engine_state.h"

namespace vel {

// Passes on what an earlier step could not, runs the begin section until
// it has completed, then matches and executes changes until more input is
// needed, the output area is full, or all input has been processed (the
// back buffer is then passed on as far as the output area allows).
void runExecutor(EngineState &s);

// The match loop: at each input position try the active groups and run
// the winner's replacement, or pass the cell on unchanged.
void matchLoop(EngineState &s);

// Tests may make the match loop pass every unmatched cell on alone, the
// reference the runs of unmatched cells must agree with. Per thread.
void setUnmatchedRunsForTesting(bool on);

} // namespace vel
