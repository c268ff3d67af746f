// The pull loop over open files: the engine reads the input through an
// input filter, and its output goes through the line-end writer. Used for
// standard input and output, and for every input of -d. Entry point:
// runStream().
#pragma once

#include <cstdint>

#include "velora.h"

namespace cli {

struct StreamRunResult {
  bool tableFailed = false; // the engine's run did not complete
  int readError = 0;        // errno of a failed read of the input
  int writeError = 0;       // errno of a failed write of the output
};

// Called after every piece of input handed to the engine, with the bytes
// read so far.
using ReadObserver = void (*)(uint64_t bytesRead, void *observerData);

// Runs the table of `handle`, loaded and not yet run, from `inputFd` to
// `outputFd`, neither of which it closes. In text mode the output has CR LF
// line ends when the first line end of the input is CR LF. The buffers
// belong to the call, so runs on different threads share nothing.
StreamRunResult runStream(TableHandle handle, bool binaryTable, int inputFd, int outputFd,
                          ReadObserver observer, void *observerData);

} // namespace cli
