// Running a loaded table over the input named on the command line.
// Entry point: runTable(), which returns the tool's exit status.
#pragma once

#include "options.h"
#include "table_loader.h"

namespace cli {

// Exit statuses of the tool.
constexpr int kExitSuccess = 0;
constexpr int kExitTableFailed = 1;
// Also a file that cannot be read, opened or written, a table that did not load.
constexpr int kExitUsage = 2;
constexpr int kExitFileFailed = kExitUsage;

int runTable(const LoadedTable &table, const Options &options);

} // namespace cli
