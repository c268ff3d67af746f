// report(): a message to the working state's error callback or a message box.
#include "table/report.h"

#include <string>

#include "base/engine_abort.h"
#include "base/host_hooks.h"
#include "table/engine_state.h"

namespace vel {

intptr_t report(int number, intptr_t argument) {
  // May be null, or belong to a handle used earlier: HandleClaim reports a refused handle before
  // that call has made any state current.
  EngineState *state = liveWorkingState();
  if (state && state->errorCallback)
    return state->errorCallback(static_cast<uint16_t>(number), 0, argument,
                                &state->errorCallbackData);
  const MessageEntry &entry = messageEntry(number);
  const std::string text = formatMessage(number, argument);
  const int32_t icon =
      entry.messageClass == MessageClass::Error ? VEL_MB_ICONERROR : VEL_MB_ICONINFORMATION;
  const int32_t answer = showMessageBox(text.c_str(), "VEL - Velora", VEL_MB_OKCANCEL | icon);
  // Cancel can abort only while an abort frame is set; without one it acts like OK and the caller
  // gets 0.
  if (answer == VEL_IDCANCEL && abortFrameSet())
    abortRun(1);
  return 0;
}

} // namespace vel
