// The dump is made by the engine's disassembler (disassembleTable), which
// the tool reaches by linking the engine statically.
#include "dump.h"

#include <cstdio>
#include <string>

#include "interface/table_dump.h"
#include "run.h"

namespace cli {

int dumpTable(const LoadedTable &table) {
  std::string text;
  if (!vel::disassembleTable(table.handle, text))
    return kExitTableFailed;
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitSuccess : kExitTableFailed;
}

} // namespace cli
