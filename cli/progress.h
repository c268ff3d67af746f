// The progress line on standard error while a large file is processed:
// "% 3d%% complete" with the throughput in MB/s, redrawn in place.
// Entry points: startProgress(), reportProgress(), finishProgress().
#pragma once

#include <cstdint>

namespace cli {

// Inputs above this size get a progress line (when standard error is a
// terminal).
constexpr uint64_t kProgressThreshold = 16ull * 1024 * 1024;

// Starts the line for an input of totalBytes if `wanted`, the input is
// larger than the threshold and standard error is a terminal.
void startProgress(uint64_t totalBytes, bool wanted);
// The number of input bytes read so far.
void reportProgress(uint64_t bytesDone);
// Ends the line: at 100% after a completed run, else just a line break.
void finishProgress(bool completed);

} // namespace cli
