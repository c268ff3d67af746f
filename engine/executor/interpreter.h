// The replacement interpreter: executes the code after a change's wedge
// mark (or the begin section, or a define body called with do) word by
// word up to the next change mark, and stops early when output space or
// input runs out, so that a later processing step can resume it. Entry
// point: executeReplacement().
#pragma once

#include <cstdint>

#include "table/engine_state.h"

namespace vel {

// Executes from code position `pos`; `length` is the match length in
// cells (0 for the begin section) and `inBegin` whether the begin section
// runs. Returns kNoPosition when the replacement has finished, else the
// position at which to resume it.
int32_t executeReplacement(EngineState &s, int32_t length, int32_t pos, bool inBegin);

// Where execution continues after a false condition whose parameters end
// at `pos`: after the next else or endif at its own block level, or after
// the end that closes the block it is in.
int32_t skipBranch(const EngineState &s, int32_t pos);

// Ends processing: no store, no group, processing finished.
void endProcessing(EngineState &s);

} // namespace vel
