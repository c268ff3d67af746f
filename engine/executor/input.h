// The input half of the executor: input bytes become text cells (text,
// binary, double-byte and UTF-8 rules) and are kept in the input window
// ahead of the cursor. Entry point: fillWindow() before matching and
// moving.
#pragma once

#include <cstdint>

#include "table/engine_state.h"

namespace vel {

// Keeps at least windowMinimum cells ahead of the cursor while input lasts.
void refillWindow(EngineState &s);
inline void fillWindow(EngineState &s) {
  if (s.inputEnd - s.inputCursor < s.windowMinimum && !s.endOfInput)
    refillWindow(s);
}

} // namespace vel
