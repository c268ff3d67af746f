// The disassembly of a loaded table for tools linked with the engine (the
// command-line tool's --dump), so that no code outside the engine reads a
// handle's state. Not exported from the shared library.
// Entry point: disassembleTable().
#pragma once

#include <string>

#include "velora.h"

namespace vel {

// Sets `text` to the disassembly of the table `handle` holds. False, with
// `text` untouched, for a null handle, one that is not loaded or one a
// call is working on (NotALoadedTable, TableInUse), or when memory runs
// out.
bool disassembleTable(TableHandle handle, std::string &text);

} // namespace vel
