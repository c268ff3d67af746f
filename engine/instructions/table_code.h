// The code of a compiled table: its code words, the end of the part that
// runs and the line table, which is all the code reader
// (instructions/code_reader.h) and the disassembler read. The compiled
// table (table/compiled_table.h) holds it as its first part.
#pragma once

#include <cstdint>
#include <vector>

#include "instructions/commands.h"

namespace vel {

struct TableCode {
  std::vector<CodeWord> code; // table code; size() is the written end
  int32_t codeEnd = 0;        // end of the part that runs
  // The code position of each table line's first word (lineOfPosition()).
  std::vector<uint32_t> lineTable;
};

} // namespace vel
