// Exported calls that run input through a table: one buffer, pushed
// buffers, the pull loop with an input filter and the push loop with an
// output filter.
#include "api_guard.h"
#include "engine_state.h"
#include "messages.h"

using namespace vel;

extern "C" {

VEL_API int32_t VelSetUpInputFilter(TableHandle handle, VelInputFilter, int32_t) {
  return guardedCall(-1, [&] { return handle ? -1 : (report(77), -1); });
}

VEL_API int32_t VelSetUpOutputFilter(TableHandle handle, VelOutputFilter, int32_t) {
  return guardedCall(-1, [&] { return handle ? -1 : (report(87), -1); });
}

VEL_API int32_t VelProcessBuffer(TableHandle handle, const char *, int32_t, char *, int32_t *) {
  return guardedCall(-1, [&] { return handle ? -1 : (report(82), -1); });
}

VEL_API int32_t VelMultiProcessBuffer(TableHandle handle, const char *, int32_t, int32_t, char *,
                                      int32_t *) {
  return guardedCall(-1, [&] { return handle ? -1 : (report(105), -1); });
}

VEL_API int32_t VelGetBuffer(TableHandle handle, char *, int32_t *) {
  return guardedCall(-1, [&] { return handle ? -1 : (report(80), -1); });
}

VEL_API int32_t VelPutBuffer(TableHandle handle, const char *, int32_t, int32_t) {
  return guardedCall(-1, [&] { return handle ? -1 : (report(90), -1); });
}

VEL_API int32_t VelFlush(TableHandle handle) {
  return guardedCall(-1, [&] { return handle ? -1 : (report(133), -1); });
}
}
