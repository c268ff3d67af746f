// The input filter VelProcessFile installs: it reads the input file of the
// VelProcessFile call in progress on this thread.
#pragma once

#include <cstdint>

namespace vel {

// Counts its calls in *data, places up to `size` bytes of the current input
// file (none when no file is open), lets the host pump its window messages
// and returns the number of bytes placed, 0 at the end of the file.
int32_t FillFunction(char *buffer, int32_t size, int32_t *data);

} // namespace vel
