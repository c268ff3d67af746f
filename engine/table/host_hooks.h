// The host hooks of one table: the callbacks, filters and data words the
// host sets through the exported calls, kept across runs. Entry point:
// struct HostHooks, one part of EngineState (table/engine_state.h). The
// process-wide hooks (message box, message pump) are in base/host_hooks.h.
#pragma once

#include <cstdint>
#include <memory>

#include "table/state_limits.h"
#include "velora.h"

namespace vel {

struct HostHooks {
  VelErrorCallback errorCallback = nullptr;
  int32_t errorCallbackData = 0;
  VelDebugCallback matchCallback = nullptr;
  VelDebugCallback lineCallback = nullptr;
  VelDebugCallback progressCallback = nullptr;
  int32_t progressInterval = 65536;
  int32_t progressCountdown = 65536;
  VelInputFilter inputFilter = nullptr;
  int32_t inputFilterData = 0;
  std::unique_ptr<char[]> inputFilterBuffer; // kFilterBufferSize bytes
  VelOutputFilter outputFilter = nullptr;
  int32_t outputFilterData = 0;
  std::unique_ptr<char[]> outputFilterBuffer; // kFilterBufferSize bytes
};

} // namespace vel
