// Calling the progress callback.
#include "executor/progress.h"

#include "executor/host_stop.h"

namespace vel {

void progressDue(EngineState &s, int32_t position) {
  s.progressCountdown = s.progressInterval > 0 ? s.progressInterval : 65536;
  if (!s.progressCallback)
    return;
  // currentLine follows the run only while debug callbacks are set, so the
  // line is taken from the code position itself.
  const int32_t line = position >= 0 ? lineOfPosition(s.lineTable, position) : 0;
  if (s.progressCallback(activeHandle(), line) == 0)
    stopForHost(s, kNoPosition);
}

} // namespace vel
