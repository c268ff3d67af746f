// Exported calls that configure or end a handle's life: unload, the error
// callback and UTF-8 mode.
#include "api_guard.h"
#include "engine_state.h"
#include "messages.h"

using namespace vel;

extern "C" {

VEL_API int32_t VelUnloadTable(TableHandle handle) {
  return guardedCall(-1, [&] {
    if (!handle) {
      report(73);
      return -1;
    }
    activate(handle);
    const int32_t result = releaseState();
    clearWorkingState(handle);
    delete handle;
    return result;
  });
}

VEL_API int32_t VelSetErrorCallBack(TableHandle handle, VelErrorCallback callback) {
  return guardedCall(-1, [&] {
    if (!handle) {
      report(76);
      return -1;
    }
    activate(handle);
    ws().errorCallback = callback;
    return 0;
  });
}

VEL_API int32_t VelSetUTF8Encoding(TableHandle handle, uint8_t flag) {
  return guardedCall(-1, [&] {
    if (!handle) {
      report(138);
      return -1;
    }
    activate(handle);
    ws().utf8 = flag != 0;
    return 0;
  });
}
}
