// Allocating and releasing the back buffer ring (cell_ring.h).
#include "table/cell_ring.h"

#include <algorithm>

#include "table/engine_state.h"

namespace vel {

void CellRing::allocate() {
  if (!allocated())
    allocateOrAbort(cells_, kBackBufferCells, kFill);
}

void CellRing::reset() {
  write_ = read_ = 0;
  if (!allocated())
    allocateOrAbort(cells_, kBackBufferCells, kFill);
  else
    std::fill(cells_.begin(), cells_.end(), kFill);
}

void CellRing::release() { std::vector<Cell>().swap(cells_); }

} // namespace vel
