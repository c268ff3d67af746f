// DebugRun's checked change of state.
#include "session/debug_run.h"

#include <cassert>

void DebugRun::setState(RunState next) {
  assert(isAllowedTransition(state_, next) && "a change of state the run does not allow");
  state_ = next;
}
