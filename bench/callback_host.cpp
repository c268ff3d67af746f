// A host that runs a table over a file with VelProcessFile, with or
// without debug callbacks that return 1 at once: the cost of following a
// run as the debugger does, without the debugger's own work. Built and
// run by bench/run; not part of CI.
//
//   callback_host TABLE INPUT OUTPUT none|match|line|both
#include <cstdio>
#include <cstring>

#include "velora.h"

namespace {

int32_t goOn(TableHandle, int32_t) { return 1; }

} // namespace

int main(int argc, char **argv) {
  if (argc != 5) {
    std::fputs("usage: callback_host TABLE INPUT OUTPUT none|match|line|both\n", stderr);
    return 2;
  }
  const char *which = argv[4];
  const bool match = !std::strcmp(which, "match") || !std::strcmp(which, "both");
  const bool line = !std::strcmp(which, "line") || !std::strcmp(which, "both");
  TableHandle handle = nullptr;
  const int32_t loaded = VelLoadTable(argv[1], &handle);
  if ((loaded != 0 && loaded != 1) || !handle) {
    std::fprintf(stderr, "callback_host: %s does not load\n", argv[1]);
    return 1;
  }
  if (match || line)
    VelSetDebugCallbacks(handle, match ? goOn : nullptr, line ? goOn : nullptr);
  const int32_t result = VelProcessFile(handle, argv[2], argv[3], 0);
  VelUnloadTable(handle);
  return result == 0 ? 0 : 1;
}
