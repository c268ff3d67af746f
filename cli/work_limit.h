// --limit N: stops a table that has done N million units of work without
// finishing, through the engine's progress callback. Entry point:
// installWorkLimit(); workLimitReached() tells afterwards why a run failed.
// The same callback, once per million units, looks at the output's growth
// (output_growth.h), with a limit or without.
#pragma once

#include <cstdint>

#include "velora.h"

namespace cli {

void installWorkLimit(TableHandle handle, int32_t millions);
bool workLimitReached();
// The table line the run was at when it was stopped.
int32_t workLimitLine();

} // namespace cli
