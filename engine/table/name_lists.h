// The lookups in a compiled table's four name lists (stores, switches,
// groups, defines), which the compiler fills and messages and the
// disassembler read. Entry points: nameOfNumber() and findName().
#pragma once

#include <cstdint>
#include <string>

#include "table/compiled_table.h"

namespace vel {

// The name that has `number` in `list`, or the number in decimal.
std::string nameOfNumber(const CompiledTable &table, NameListKind list, int32_t number);

// The entry with exactly this name, or null.
const NameEntry *findName(const CompiledTable &table, NameListKind list, const std::string &name);

} // namespace vel
