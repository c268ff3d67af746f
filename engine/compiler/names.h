// The four name lists (stores, switches, groups, defines) that turn the
// names of a table into the numbers 1-1000 of its parameter words.
// Entry points: readName() while compiling, nameOfNumber() for messages.
#pragma once

#include <cstdint>
#include <string>

#include "compile_context.h"

namespace vel {

// Reads one name from the parameter list at cx.line[pos] (an opening
// parenthesis or a comma), enters it in `list` with `usage` and returns its
// number, or 0 after a compile error. `pos` is left after the name and the
// white space following it.
int32_t readName(CompileContext &cx, NameListKind list, uint8_t usage, int32_t &pos);

// The name that has `number` in `list`, or the number in decimal.
std::string nameOfNumber(const EngineState &state, NameListKind list, int32_t number);

// The entry with exactly this name, or null.
const NameEntry *findName(const EngineState &state, NameListKind list, const std::string &name);

} // namespace vel
