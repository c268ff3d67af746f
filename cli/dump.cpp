// The dump is made by the compiler's disassembler from the table's engine
// state, which the tool reaches by linking the engine statically: a
// TableHandle points at the state it owns.
#include "dump.h"

#include <cstdio>
#include <string>

#include "disassembler.h"
#include "engine_state.h"
#include "run.h"

namespace cli {

int dumpTable(const LoadedTable &table) {
  const std::string text = vel::disassemble(table.handle->state);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitSuccess : kExitTableFailed;
}

} // namespace cli
