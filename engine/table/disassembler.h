// The disassembler: a compiled table as readable text, one line per change
// (or begin section, group header, define body), then the order of the
// changes in each group. Used by tests and by the command-line tool's dump.
// Entry point: disassemble().
//
//   @0 L1: begin > caseless
//   @2 L2: 'ab' prec(x) > 'x' out(y) nl
//   @9 L3: group(main)
//   @12: end
//   group main: @12 @20 | @30
//
// "@n" is the code position of the line's first word, "Ln" its table line
// (left out when the table has no line information); "|" marks a group's
// first command-led change.
#pragma once

#include <string>

#include "table/engine_state.h"

namespace vel {

std::string disassemble(const EngineState &state);

// The words [from, to) as table text: strings, nl, tab, xNN for other
// characters, keyword(name) for commands.
std::string disassembleWords(const EngineState &state, int32_t from, int32_t to);

} // namespace vel
