// The input half of the executor: input bytes become text cells (text,
// binary, double-byte and UTF-8 rules) and are kept in the input window
// ahead of the cursor. Entry point: fillWindow() before matching and
// moving.
#pragma once

#include <cstdint>

#include "table/engine_state.h"

namespace vel {

// Fresh cells from the source's unread bytes, from `consumed` on, as the
// window's refill takes them where every byte is a cell of its own (not
// double-byte mode, no byte pushed back): up to `room` cells into `to`, in
// UTF-8 mode a character begun before `room` completed past it (five more
// cells at most). Stops where the source is used up or a character runs
// past its end, which the refill's careful loop takes. Returns how many
// cells, with `consumed` moved past the bytes used.
int32_t takeSourceCells(const EngineState &s, int32_t &consumed, Cell *to, int32_t room);

// The cells of `n` unread source bytes from byte `from` on, into `to`,
// where each byte is a cell of its own (not double-byte mode, no byte
// pushed back): false, with the cells written to be disregarded, when
// text mode drops one of the bytes (0 and 13), so that the bytes do not
// give one cell each. The UTF-8 refill's completing of characters is the
// caller's.
bool takeSourceBytesAsCells(const EngineState &s, int32_t from, int32_t n, Cell *to);

// Keeps at least windowMinimum cells ahead of the cursor while input lasts.
void refillWindow(EngineState &s);
inline void fillWindow(EngineState &s) {
  if (s.inputEnd - s.inputCursor < s.windowMinimum && !s.endOfInput)
    refillWindow(s);
}

} // namespace vel
