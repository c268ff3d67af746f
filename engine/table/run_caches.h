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
#include "table/candidate_index.h"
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

// What the plain run of a group with commands (executor/plain_run.cpp)
// works out for one cell that begins its changes: each candidate and, for
// when it wins, what its replacement emits (dup emits that cell), the
// slots of the stores it increments, the store it ends with and the work
// its words count (each word, and each incr the cells of its store). Only
// the executor reads the plans; they are kept here because the state a
// table handle saves holds them, from one run of positions to the next.
struct FirstCellPlan {
  static constexpr int32_t kMostCandidates = 4;
  static constexpr int32_t kMostEmitted = 4;
  static constexpr int32_t kMostIncrements = 4;
  // Set by the run from Choice{} (all 0) when the plan is made.
  struct Choice {
    const CandidateIndex::Plain *plain;
    int32_t work;  // of the words, when it wins
    int32_t store; // stored into after it, 0 for none
    int8_t emitted;
    int8_t increments;
    uint8_t slots[kMostIncrements];
    Cell cells[kMostEmitted];
  };
  // Where every test is a prec of one store (or there is none), the
  // trial depends only on the output cell before the position: none, in
  // that store, or not. `outcomes` holds each: the winner (its choice, -1
  // for none) and all the position counts with it (its tick, the changes
  // tried, the store tests made, the winner's words).
  struct Outcome {
    int8_t won;
    int32_t work;
  };
  enum Before : uint8_t { kNothing, kInStore, kOutside };
  enum class State : uint8_t { Unknown, Ready, Unplanned };
  State state = State::Unknown;
  bool byNewest = false;
  bool tested = false; // some candidate has a test
  uint8_t slot = 0;    // the store the prec tests test
  int8_t count = 0;
  Outcome outcomes[3];
  Choice choices[kMostCandidates];
};

// The plans of the cells of the first-character set (at most four), kept
// from one run of positions to the next: they stand while the set is the
// one they were made with (`build`: firstCharBuilds then), for the same
// code and candidate index, and while the stores they count the cells of
// (tested and incremented, in the group's order) have the lengths recorded.
struct FirstCellPlans {
  uint64_t build = 0; // 0: none made
  const CandidateIndex::Plain *plains = nullptr;
  const CodeWord *code = nullptr;
  int32_t tested = 0, incremented = 0;
  std::array<int32_t, CandidateIndex::kMostTestedStores> testedLengths{};
  std::array<int32_t, CandidateIndex::kMostTestedStores> incrementedLengths{};
  FirstCellPlan plans[5]; // the fifth for a cell that is none of them, never made
};

struct RunCaches {
  // Raised at every write to a store (append, emptying, taking its last
  // cell, changing it in place), so that its class bitmap can tell it is
  // out of date. Emptying the whole area at reinitialisation changes the
  // lengths, which the bitmap checks as well.
  std::array<uint32_t, kStoreSlots> storeWrites{};
  std::array<StoreClass, kStoreSlots> storeClasses{};
  // Raised at every build of the first-character set, never lowered.
  uint64_t firstCharBuilds = 0;
  FirstCellPlans firstCellPlans;
};

} // namespace vel
