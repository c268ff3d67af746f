// The disassembler: table code as readable text, one line per change (or
// begin section, group header, define body). The compiled table's listing
// (table/table_listing.h) adds the order of the changes in each group.
// Entry points: disassembleCode() and disassembleWords().
//
//   @0 L1: begin > caseless
//   @2 L2: 'ab' prec(x) > 'x' out(y) nl
//   @9 L3: group(main)
//   @12: end
//
// "@n" is the code position of the line's first word, "Ln" its table line
// (left out when the table has no line information).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "instructions/commands.h"
#include "instructions/table_code.h"

namespace vel {

// The name the text shows for `number` in name list `list` (stores,
// switches, groups or defines): the table's name, or the number in decimal.
using NameOf = std::function<std::string(NameListKind list, int32_t number)>;

// Every line of the code, then a note when a font section follows the
// code that runs.
std::string disassembleCode(const TableCode &code, const NameOf &nameOf);

// The words [from, to) as table text: strings, nl, tab, xNN for other
// characters, keyword(name) for commands.
std::string disassembleWords(const TableCode &code, const NameOf &nameOf, int32_t from, int32_t to);

} // namespace vel
