// The reset of a table's run state, written once for every path that
// starts or restarts a run. Entry point: resetRunState().
#pragma once

#include "table/engine_state.h"

namespace vel {

// How far a reset goes; each start of a run resets what it names and
// nothing of the compiled table.
enum class RunReset {
  // A table just compiled or copied: switches cleared, a new empty store
  // area, counters at zero, group 1 the one active group, the back buffer
  // filled with spaces.
  Load,
  // VelReinitializeTable on a table that has run: the output and input
  // positions, the aux output and the run flags, then what a load resets,
  // with the store flags and predefinedStoreKind cleared as well.
  Reinitialise,
  // The first processing step of a run: an empty input window, no
  // pushed-back byte, no held or aux output, no replacement in progress
  // and group 1 alone active. Switches and stores are kept.
  FirstStep,
};

void resetRunState(EngineState &s, RunReset kind);

// Forgets the aux output: no block, both counts 0, nothing pending.
void forgetAuxOutput(EngineState &s);

} // namespace vel
