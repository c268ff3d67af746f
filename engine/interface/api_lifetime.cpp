// Exported calls that configure or end a handle's life: unload, the error
// callback and UTF-8 mode.
#include "interface/api_guard.h"
#include "interface/table_handle.h"
#include "table/handle_registry.h"
#include "table/report.h"

using namespace vel;

extern "C" {

// The handle leaves the registry before it is freed, so a second unload or
// any later call finds it not loaded instead of reading freed memory.
VEL_API int32_t VelUnloadTable(TableHandle handle) {
  return guardedCall(-1, [&] {
    if (!handle) {
      report(Message::UnloadNullHandle);
      return -1;
    }
    HandleClaim claim(handle);
    if (!claim.granted())
      return -1;
    activate(handle);
    const int32_t result = releaseState(handle->state);
    claim.unregister();
    clearWorkingState(handle);
    delete handle;
    return result;
  });
}

VEL_API int32_t VelSetErrorCallBack(TableHandle handle, VelErrorCallback callback) {
  return handleCall(handle, Message::SetErrorCallbackNullHandle, [&] {
    activate(handle);
    ws().errorCallback = callback;
    return 0;
  });
}

VEL_API int32_t VelSetUTF8Encoding(TableHandle handle, uint8_t flag) {
  return handleCall(handle, Message::SetUtf8NullHandle, [&] {
    activate(handle);
    ws().utf8 = flag != 0;
    return 0;
  });
}
}
