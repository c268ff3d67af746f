// The caches of a run: derived from the compiled table and the stores and
// checked against what they were made from before each use, so no reset
// has to clear them. Entry point: struct RunCaches, one part of
// EngineState (table/engine_state.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "instructions/commands.h"
#include "table/state_limits.h"

namespace vel {

// A store used as a class (any, prec, fol, wd): its cells below 256 as a
// membership bitmap, so that a test is one bit read instead of a walk over
// the store. It stands for the store while the store's write count and
// length are the ones recorded and the case mode is the same.
struct StoreClass {
  uint64_t bits[4] = {};
  uint32_t writes = 0;    // storeWrites of the store when recorded
  int32_t length = -1;    // the store's length then; -1: never used
  bool caseless = false;  // the case mode then
  bool highCells = false; // the store holds cells of 256 and above
  bool built = false;     // the bits are made (else only the key is recorded)
  bool used = false;      // the bits answered a test after the one they were made for
};

struct RunCaches {
  // Raised at every write to a store (append, emptying, taking its last
  // cell, changing it in place), so that its class bitmap can tell it is
  // out of date. Emptying the whole area at reinitialisation changes the
  // lengths, which the bitmap checks as well.
  std::array<uint32_t, kStoreSlots> storeWrites{};
  std::array<StoreClass, kStoreSlots> storeClasses{};
};

} // namespace vel
