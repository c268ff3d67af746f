// Calling the progress callback.
#include "progress.h"

#include "engine_abort.h"

namespace vel {

void progressDue(EngineState &s) {
  s.progressCountdown = s.progressInterval > 0 ? s.progressInterval : 65536;
  if (s.progressCallback && s.progressCallback(activeHandle(), s.currentLine) == 0)
    abortRun(1);
}

} // namespace vel
