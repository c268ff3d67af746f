// The progress callback: a count of work units (code words executed,
// input positions examined) after which the host is called and may stop
// the run. One decrement and test per unit.
#pragma once

#include "engine_state.h"

namespace vel {

// Calls the progress callback, if set, with the table line of `position`
// (the code being executed, or the replacement of the last match), and
// starts the count again; a 0 result aborts the processing call.
void progressDue(EngineState &s, int32_t position);

inline void progressTick(EngineState &s, int32_t position) {
  if (--s.progressCountdown <= 0)
    progressDue(s, position);
}

} // namespace vel
