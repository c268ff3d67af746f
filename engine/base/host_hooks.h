// The host's message box and message pump, process-wide.
#pragma once

#include <cstdint>

#include "velora.h"

namespace vel {

// Shows a message box through the host's handler (or the default one) and
// returns the answer, VEL_IDOK or VEL_IDCANCEL.
int32_t showMessageBox(const char *text, const char *caption, int32_t style);

// Lets the host dispatch its waiting window messages.
void pumpMessages();

} // namespace vel
