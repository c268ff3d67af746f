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
    // Idle: the table or a file failed before the engine ran.
    return to == RunState::Running || to == RunState::Idle;
  case RunState::Running:
    return to == RunState::Stopped || to == RunState::Ending;
  case RunState::Stopped:
    // Ending: a restart or the program's quit ends the run from a stop.
    return to == RunState::Running || to == RunState::Ending;
  case RunState::Ending:
    // Loading: a restart loads the table again.
    return to == RunState::Loading || to == RunState::Idle;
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
  }
  return "?";
}
