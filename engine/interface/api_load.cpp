// Exported calls that load a table and reset a handle for a new run.
#include "api_guard.h"
#include "engine_state.h"
#include "messages.h"

using namespace vel;

extern "C" {

VEL_API int32_t VelLoadTable(const char *tableFileName, TableHandle *handle) {
  return guardedCall(-1, [&] {
    if (!handle) {
      report(98);
      return -1;
    }
    *handle = nullptr;
    if (!tableFileName) {
      report(69);
      return -1;
    }
    return -1; // the table compiler is not built yet
  });
}

VEL_API int32_t VelLoadTableFromBuffer(const char *tableText, TableHandle *handle) {
  return VelLoadTableFromBufferWithErrorCallback(tableText, handle, nullptr);
}

VEL_API int32_t VelLoadTableFromBufferWithErrorCallback(const char *tableText, TableHandle *handle,
                                                        VelCompileErrorCallback) {
  return guardedCall(-1, [&] {
    if (!handle) {
      report(98);
      return -1;
    }
    *handle = nullptr;
    (void)tableText;
    return -1; // the table compiler is not built yet
  });
}

VEL_API int32_t VelReinitializeTable(TableHandle handle) {
  return guardedCall(-1, [&] {
    if (!handle) {
      report(71);
      return -1;
    }
    return -1; // the run state is not built yet
  });
}
}
