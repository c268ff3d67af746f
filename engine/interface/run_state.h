// The run state of a loaded table: what a load sets up before the first run
// and what VelReinitializeTable resets for the next one. Both work on ws().
#pragma once

namespace vel {

// Switches cleared, a new empty store area, counters at zero, group 1 the
// one active group, the back buffer filled with spaces.
void initialiseRunState();

// The same for a table that has run, with the input and output positions,
// the aux output and predefinedStoreKind reset as well.
void reinitialiseRunState();

} // namespace vel
