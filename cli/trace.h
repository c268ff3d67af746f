// --trace: one line on standard error for every match and for every further
// table line a replacement reaches. Entry point: installTrace().
#pragma once

#include <string>

#include "velora.h"

namespace cli {

void installTrace(TableHandle handle, bool binaryTable);
// Writes the trace lines still held back.
void finishTrace();

// The matched text as the trace shows it: printable, in double quotes'
// escape style (\n, \t, \", \\, \xHH for other control bytes).
std::string escapedForTrace(const char *text, int length);

} // namespace cli
