// The four name lists (stores, switches, groups, defines) that turn the
// names of a table into the numbers 1-1000 of its parameter words.
// Entry point: readName(); the lookups are in table/name_lists.h.
#pragma once

#include <cstdint>
#include <string>

#include "compiler/compile_context.h"
#include "table/name_lists.h"

namespace vel {

// Reads one name from the parameter list at cx.line[pos] (an opening
// parenthesis or a comma), enters it in `list` with `usage` and returns its
// number, or 0 after a compile error. `pos` is left after the name and the
// white space following it.
int32_t readName(CompileContext &cx, NameListKind list, uint8_t usage, int32_t &pos);

} // namespace vel
