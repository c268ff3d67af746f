// The progress callback: a count of work units (code words executed,
// input positions examined, changes tried, and the cells that one step
// writes, searches, compares or moves in a store) after which the host is
// called and may stop the run. One decrement and test per unit.
#pragma once

#include <algorithm>
#include <cstdint>

#include "table/engine_state.h"

namespace vel {

// Calls the progress callback, if set, with the table line of `position`
// (the code being executed, or the replacement of the last match), and
// starts the count again; a 0 result aborts the processing call.
void progressDue(EngineState &s, int32_t position);

inline void progressTick(EngineState &s, int32_t position) {
  if (--s.progressCountdown <= 0)
    progressDue(s, position);
}

// Counts the cells a step works through, so that one command over a large
// store cannot hold the callback off for minutes. Only the count changes
// here; the callback comes at the next tick, where the run may stop.
inline void progressCharge(EngineState &s, size_t cells) {
  const int64_t left = static_cast<int64_t>(s.progressCountdown) - static_cast<int64_t>(cells);
  s.progressCountdown = static_cast<int32_t>(std::max<int64_t>(left, INT32_MIN / 2));
}

} // namespace vel
