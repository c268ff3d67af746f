// The skip over input cells that no change of the active groups begins
// with: the match loop and the plain run pass such a run of cells on
// without trying any group. Entry point: endOfUnmatchedCells().
#pragma once

#include <cstdint>

#include "instructions/code_reader.h"

namespace vel {

// The end of the run of window cells from `at` that no change can begin
// with, at most `stop`: the first-character set `starts` looked up for
// each cell (folded in caseless mode).
inline int32_t endOfUnmatchedCells(const Cell *window, int32_t at, int32_t stop, const bool *starts,
                                   bool caseless) {
  if (caseless) {
    while (at < stop && !starts[toLower(window[at]) & 0xFF])
      ++at;
    return at;
  }
  while (at < stop && !starts[window[at] & 0xFF])
    ++at;
  return at;
}

} // namespace vel
