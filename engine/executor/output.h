// The output path: the back buffer ring, passing its oldest cell on as
// bytes, the caller's output area, the aux output buffer for bytes that do
// not fit, the held second byte of a double-byte cell, and handing a full
// area to the host's output filter. Entry points: emitCell() (stores.h)
// feeds the ring; flushOldest() empties it; passHeldOutput() starts each
// processing step with what an earlier step could not pass on.
#pragma once

#include <cstdint>
#include <vector>

#include "executor/stores.h"
#include "table/engine_state.h"

namespace vel {

inline bool backBufferEmpty(const EngineState &s) { return s.backBuffer.empty(); }

// Cells in the back buffer.
inline int32_t backBufferCount(const EngineState &s) { return s.backBuffer.count(); }

// Cells the ring takes before its oldest cell has to leave.
inline int32_t backBufferRoom(const EngineState &s) { return s.backBuffer.room(); }

// The oldest `n` back-buffer cells (n at most backBufferCount()) go to the
// output area as bytes, line ends made 10 outside binary mode, as n calls of
// flushOldest() would pass them; single-byte mode, and the area must have
// room for n bytes and one more, so that none of them fills it.
void passOldestCellsToArea(EngineState &s, int32_t n);
// Appends `n` cells to the ring (n at most backBufferRoom()).
void appendCellsToRing(EngineState &s, const Cell *cells, int32_t n);

// A cell as it leaves the back buffer: outside binary mode the line-end
// cell 13 leaves as 10. Every way out of the ring goes through here.
inline Cell outputCellOf(Cell cell, bool binary) { return !binary && cell == 13 ? 10 : cell; }

// The output side of flushOldest() for a cell taken from the ring (a line
// end already made 10): double-byte pairs, a full area, the filter.
void passOldestCell(EngineState &s, Cell cell);
// Passes the oldest back-buffer cell on to the output.
inline void flushOldest(EngineState &s) {
  const Cell cell = outputCellOf(s.backBuffer.popOldest(), s.binary);
  // One byte into an area with room after it: nothing else can happen.
  if (!s.doublebyte && !s.outputFull && s.outputArea && s.outputCount + 1 < s.outputCapacity) {
    s.outputArea[s.outputCount++] = static_cast<char>(cell);
    return;
  }
  passOldestCell(s, cell);
}

// The way a replacement produces text: into the active store while
// storing (through the store writer), else into the back buffer (which
// passes its oldest cell on when it is full).
inline void emitCell(EngineState &s, Cell cell) {
  if (s.activeStore != 0) {
    if (!putInRoom(s, s.activeStore, cell))
      appendToStore(s, s.activeStore, cell);
    return;
  }
  if (s.backBuffer.push(cell)) // the ring is full
    flushOldest(s);
}

// Writes one cell to the output: one byte, or two in double-byte mode.
void passOn(EngineState &s, Cell cell);

// Writes one byte to the output area, or to the aux buffer when it is full.
void writeOutputByte(EngineState &s, uint8_t byte);

// Message 17 when a double-byte pair no longer meets the lead and trail
// minimums of the table.
void warnIfBelowDoublebyteMinimums(const EngineState &s, Cell high, Cell low);

// The held second byte and the aux bytes of earlier steps, passed on in
// order as far as the output area allows.
void passHeldOutput(EngineState &s);

// For a call that stops without counting its output: the bytes it has
// placed in a host's output area go back to the front of the held output,
// before a held second byte and the aux bytes, so that the next call
// passes them on first. The output filter's area keeps its bytes itself.
void holdAreaOutput(EngineState &s);

// What a run has made and not yet passed on, as far as the output area
// allows: the held output, then the back buffer. For a call that ends a
// stopped run for good.
void passMadeOutput(EngineState &s);

// Whether output of the run is still waiting to be passed on: cells in the
// back buffer, a held second byte or aux bytes.
bool outputLeftOver(const EngineState &s);

// Hands a copy of collected output to the host's output filter, and makes
// `s`, the working state, current again afterwards. Returns the filter's
// result.
int32_t callOutputFilter(EngineState &s, std::vector<char> &bytes);

// Whether output goes to the output filter's buffer, which is handed to
// the filter whenever it fills.
bool outputGoesToFilter(const EngineState &s);

} // namespace vel
