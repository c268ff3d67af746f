// A run stopped by the host: a debug or progress callback that returned 0.
// The processing call returns -1 and the next one continues where the run
// stood, losing nothing: the output the stopped call had placed in the
// host's area (which that call does not count) is held to come first with
// the next call, and the replacement that was to run, or was running,
// resumes at the code position it stood at.
#pragma once

#include <cstdint>

#include "table/engine_state.h"

namespace vel {

// Stops the run. `resumeAt` is the code position at which the next call
// resumes the replacement (kNoPosition: none is waiting).
[[noreturn]] void stopForHost(EngineState &s, int32_t resumeAt);

} // namespace vel
