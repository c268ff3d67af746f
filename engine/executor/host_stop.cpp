// Stopping a run for the host so that the next call continues it whole.
#include "executor/host_stop.h"

#include "base/engine_abort.h"
#include "executor/output.h"

namespace vel {

void stopForHost(EngineState &s, int32_t resumeAt) {
  if (resumeAt != kNoPosition)
    s.resumePoint = resumeAt;
  holdAreaOutput(s);
  abortRun(1);
}

} // namespace vel
