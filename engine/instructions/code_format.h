// Shapes of compiled table code shared by the compiler, the executor and
// the debug interface: limits, the search weight of a change and the
// table line of a code position.
#pragma once

#include <cstdint>
#include <vector>

#include "instructions/commands.h"

namespace vel {

// A text cell: one byte, or in double-byte mode lead byte * 256 + second
// byte. Character words of table code (0 and above) are cells.
using Cell = uint16_t;

constexpr CodeWord kChangeMark = word(Command::ChangeMark);
constexpr CodeWord kWedgeMark = word(Command::WedgeMark);

constexpr int32_t kCodeRoom = 0x400000; // code words while compiling
constexpr int32_t kMaxChanges = 16000;
constexpr int32_t kMaxNameNumber = 1000;
constexpr int32_t kMinimumWindow = 300;

// Search weight of the search side starting at `pos`, walked up to the
// wedge mark (or `end`, whichever comes first). Orders changes and sizes
// the input window.
int32_t searchWeight(const CodeWord *code, int32_t pos, int32_t end);

// Table line (counted from 1; 0 before the first line) of a code position:
// the number of line-table entries not greater than the position.
int32_t lineOfPosition(const std::vector<uint32_t> &lineTable, int32_t position);

} // namespace vel
