// Exported calls that follow a run: the debug and progress callbacks and
// the queries, which read the working state without activating.
#include "api_guard.h"
#include "engine_state.h"
#include "messages.h"

using namespace vel;

extern "C" {

VEL_API int32_t VelSetDebugCallbacks(TableHandle handle, VelDebugCallback matchCallback,
                                     VelDebugCallback lineCallback) {
  return guardedCall(-1, [&] {
    if (!handle) {
      report(76);
      return -1;
    }
    activate(handle);
    ws().matchCallback = matchCallback;
    ws().lineCallback = lineCallback;
    return 0;
  });
}

VEL_API int32_t VelSetProgressCallback(TableHandle handle, VelDebugCallback callback,
                                       int32_t interval) {
  return guardedCall(-1, [&] {
    if (!handle) {
      report(76);
      return -1;
    }
    activate(handle);
    EngineState &s = ws();
    s.progressCallback = callback;
    s.progressInterval = interval > 0 ? interval : 65536;
    s.progressCountdown = s.progressInterval;
    return 0;
  });
}

VEL_API int32_t VelQueryStore(TableHandle, const char *, char *buffer, uint32_t size) {
  if (buffer && size > 0)
    buffer[0] = '\0';
  return 0;
}

VEL_API int32_t VelQuerySwitch(TableHandle, const char *) { return 0; }

VEL_API int32_t VelQueryInput(TableHandle, char *buffer, int32_t) {
  if (buffer)
    buffer[0] = '\0';
  return 0;
}

VEL_API int32_t VelQueryOutput(TableHandle, char *buffer, uint32_t) {
  if (buffer)
    buffer[0] = '\0';
  return 0;
}

VEL_API int32_t VelGetActiveGroups(TableHandle, char *buffer, uint32_t size) {
  if (buffer && size > 0)
    buffer[0] = '\0';
  return 0;
}

VEL_API int32_t VelGetActiveStore(TableHandle, char *buffer, uint32_t size) {
  if (buffer && size > 0)
    buffer[0] = '\0';
  return 0;
}
}
