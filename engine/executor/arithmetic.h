// Stores read as numbers: incr, decr, add, sub, mul, div, mod, the six
// comparisons, ifsubset and len. The replacement interpreter dispatches
// these commands here. Each call that reads a second operand (a literal of
// character words, or cont(t)) starts at `pos`, the code position after the
// command's store parameter, and returns the position after that operand.
#pragma once

#include <cstdint>

#include "instructions/commands.h"
#include "table/engine_state.h"

namespace vel {

// add, sub, mul, div or mod on `store`.
int32_t arithmetic(EngineState &s, Command command, int32_t store, int32_t pos);
void increment(EngineState &s, int32_t store);
void decrement(EngineState &s, int32_t store);
// ifeq, ifneq, ifgt, ifngt, iflt, ifnlt: whether the comparison holds.
bool comparisonHolds(EngineState &s, Command command, int32_t store, int32_t &pos);
// ifsubset: whether every cell of `store` occurs among the operand's cells.
bool isSubset(EngineState &s, int32_t store, int32_t &pos);
// len: emits the number of cells of `store` in decimal.
void emitLength(EngineState &s, int32_t store);

} // namespace vel
