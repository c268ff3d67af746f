// The dump is made by the compiler's disassembler from the table's engine
// state, which the tool reaches by linking the engine statically.
#include "dump.h"

#include "diagnostics.h"
#include "run.h"

namespace cli {

int dumpTable(const LoadedTable &table) {
  printError(table.path + ": --dump is not available in this build");
  return kExitUsage;
}

} // namespace cli
