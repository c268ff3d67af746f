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

// Null handle when the table could not be read or did not load.
LoadedTable loadTable(const std::string &name);

// Unloads a table loaded by loadTable (nothing for a null handle).
void unloadTable(LoadedTable &table);

} // namespace cli
