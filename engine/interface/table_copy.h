// A second handle for a table already loaded, without compiling it again,
// for tools linked with the engine that run one table over many inputs at
// once (the command-line tool's -d): every thread needs handles of its own.
// Not exported from the shared library. Entry point: copyTable().
#pragma once

#include <cstdint>

#include "velora.h"

namespace vel {

// Makes *copy a new handle holding the compiled table of `source` and a
// fresh run state, as a load of the same table would leave it: no
// callbacks, filters or error callback, the predefined stores in place,
// the UTF-8 setting of `source`. Returns 0, or 1 when the table is binary;
// -1 with *copy null for a null handle pointer, a `source` that is null,
// not loaded or in use (NotALoadedTable, TableInUse), or when memory runs
// out. `source` is only read, but is claimed like any call's handle, so
// copies of one table are made one at a time.
int32_t copyTable(TableHandle source, TableHandle *copy);

} // namespace vel
