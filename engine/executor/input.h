// The input half of the executor: input bytes become text cells (text,
// binary, double-byte and UTF-8 rules) and are kept in the input window
// ahead of the cursor. Entry points: fillWindow() before matching and
// moving; readInputCell() for one cell.
#pragma once

#include <cstdint>

#include "table/engine_state.h"

namespace vel {

constexpr int32_t kEndCode = 26;   // the cell read once the input has ended
constexpr int32_t kNoCellNow = -1; // more input is needed first

// The next input cell, kEndCode once the input has ended, or kNoCellNow
// when the current source is used up and is not the last (needInput set).
int32_t readInputCell(EngineState &s);

// Keeps at least windowMinimum cells ahead of the cursor while input lasts.
void refillWindow(EngineState &s);
inline void fillWindow(EngineState &s) {
  if (s.inputEnd - s.inputCursor < s.windowMinimum && !s.endOfInput)
    refillWindow(s);
}

} // namespace vel
