// What a TableHandle points to, and making a handle's state the working
// state. Only the exported calls see inside a handle; the layers below take
// the state itself and the handle only as an opaque value for callbacks.
// Entry points: activate() and clearWorkingState().
#pragma once

#include "table/engine_state.h"
#include "velora.h"

// What a TableHandle points to: the state it owns.
struct VelTable {
  vel::EngineState state;
};

namespace vel {

// Makes a handle's state the working state. Reports 66 for a null handle.
bool activate(TableHandle handle);
// Forgets the working state when it belongs to `handle`, which goes away.
void clearWorkingState(TableHandle handle);

} // namespace vel
