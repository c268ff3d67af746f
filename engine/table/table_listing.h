// The listing of a compiled table: its code as the disassembler
// (instructions/disassembler.h) writes it, with the table's names, then
// the order of the changes in each group. Used by tests and by the
// command-line tool's dump. Entry point: disassemble().
//
//   @0 L1: begin > caseless
//   @2 L2: 'ab' prec(x) > 'x' out(y) nl
//   @9 L3: group(main)
//   @12: end
//   group main: @12 @20 | @30
//
// A group's line lists the code positions of its changes in the order
// they are tried; "|" marks its first command-led change.
#pragma once

#include <cstdint>
#include <string>

#include "table/compiled_table.h"

namespace vel {

std::string disassemble(const CompiledTable &table);

// The words [from, to) of the table's code as table text.
std::string disassembleWords(const CompiledTable &table, int32_t from, int32_t to);

} // namespace vel
