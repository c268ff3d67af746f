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

// One step of a character-led change's search side after its first word,
// in the form the group trial takes it (matcher.cpp).
struct SearchStep {
  uint8_t kind = 0;        // what the step tests
  uint8_t offset = 0;      // the cell it looks at, counted after the first
  uint16_t value = 0;      // the cell, or the store
  int32_t replacement = 0; // the last step: the code position after the wedge
};

struct RunCaches {
  // Raised at every write to a store (append, emptying, taking its last
  // cell, changing it in place), so that its class bitmap can tell it is
  // out of date. Emptying the whole area at reinitialisation changes the
  // lengths, which the bitmap checks as well.
  std::array<uint32_t, kStoreSlots> storeWrites{};
  std::array<StoreClass, kStoreSlots> storeClasses{};
  // Search sides of character-led changes as steps, made the first time
  // each change is tried, for the table code they were made from: per code
  // position the change's first step, -1 not made yet, -2 none (the change
  // is matched by the general walk).
  std::vector<int32_t> searchStepsAt;
  std::vector<SearchStep> searchSteps;
  const CodeWord *searchStepsCode = nullptr;
  size_t searchStepsCodeSize = 0;
};

} // namespace vel
