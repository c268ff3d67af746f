// The work of the exported calls that other exported calls reuse
// (VelProcessBuffer reinitialises, VelFlush puts, VelProcessFile sets up
// an input filter and pulls), for a handle the outer call has already
// checked and claimed: these never refuse a handle as in use. Each returns
// what its exported call returns and, like it, lets no exception out.
#pragma once

#include <cstdint>

#include "velora.h"

namespace vel {

int32_t reinitialiseTable(TableHandle handle);
int32_t setUpInputFilter(TableHandle handle, VelInputFilter filter, int32_t data);
int32_t getBuffer(TableHandle handle, char *output, int32_t *outputLength);
int32_t putBuffer(TableHandle handle, const char *input, int32_t inputLength, int32_t lastInput);

} // namespace vel
