// VelProcessFile: a table over a whole input file into an output file.
#include "api_guard.h"
#include "engine_state.h"
#include "messages.h"

using namespace vel;

extern "C" {

VEL_API int32_t VelProcessFile(TableHandle handle, const char *inputFile, const char *outputFile,
                               int32_t) {
  return guardedCall(-1, [&] {
    if (!handle) {
      report(125);
      return -1;
    }
    if (!inputFile) {
      report(126);
      return -1;
    }
    if (!outputFile) {
      report(127);
      return -1;
    }
    return -1; // file processing is not built yet
  });
}
}
