// --dump: prints the compiled code of a loaded table. Entry point:
// dumpTable(), which returns the tool's exit status.
#pragma once

#include "table_loader.h"

namespace cli {

int dumpTable(const LoadedTable &table);

} // namespace cli
