// isAllowedTransition: the one list of the run's state changes.
#include "session/run_state.h"

bool isAllowedTransition(RunState from, RunState to) {
  if (from == to) {
    return true;
  }
  switch (from) {
  case RunState::Idle:
    return to == RunState::Loading;
  case RunState::Loading:
    // Idle: the table or a file failed before the engine ran. SteppingBack:
    // the table was loaded again for a Step Back.
    return to == RunState::Running || to == RunState::Idle || to == RunState::SteppingBack;
  case RunState::Running:
    return to == RunState::Stopped || to == RunState::Ending;
  case RunState::Stopped:
    // Ending: a restart or the program's quit ends the run from a stop.
    return to == RunState::Running || to == RunState::Ending;
  case RunState::Ending:
    // Loading: a restart loads the table again.
    return to == RunState::Loading || to == RunState::Idle;
  case RunState::SteppingBack:
    // Stopped: the earlier stop is reached. Ending: the input changed, the
    // run never came to that stop, or it was aborted or the program quits.
    return to == RunState::Stopped || to == RunState::Ending;
  }
  return false;
}

const char *runStateName(RunState state) {
  switch (state) {
  case RunState::Idle:
    return "Idle";
  case RunState::Loading:
    return "Loading";
  case RunState::Running:
    return "Running";
  case RunState::Stopped:
    return "Stopped";
  case RunState::Ending:
    return "Ending";
  case RunState::SteppingBack:
    return "SteppingBack";
  }
  return "?";
}
