// Loading the change table named on the command line. Entry point:
// loadTable(), which prints every diagnostic of the load itself.
#pragma once

#include <string>

#include "velora.h"

namespace cli {

struct LoadedTable {
  TableHandle handle = nullptr;
  bool binary = false; // the table declares binary mode
  std::string path;    // the file actually read
};

// What --check adds to a load: the table lint's warnings of a table that
// loads, shown as "TABLE:LINE:COLUMN: warning: TEXT" after the engine's
// own, and with --Werror as errors that keep the table from loading.
struct CheckOptions {
  bool lint = false;
  bool warningsAsErrors = false;
};

// Null handle when the table could not be read or did not load.
LoadedTable loadTable(const std::string &name, CheckOptions check = {});

// Unloads a table loaded by loadTable (nothing for a null handle).
void unloadTable(LoadedTable &table);

} // namespace cli
