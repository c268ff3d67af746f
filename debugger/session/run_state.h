// The debug session's state, the way a going run stops, and the requests
// the next engine callback acts on. One function says which state changes
// are allowed; DebugRun's setter checks every change against it.
#pragma once

#include <array>

enum class RunState {
  Idle,    // no run
  Loading, // the table is compiled and the files opened
  Running, // the engine works on the input
  Stopped, // the run stands at a table line and waits for a command
  Ending,  // the engine call is over; the table is unloaded
  // Step Back: the run goes again from its start, showing nothing, to the
  // stop before the one it stood at.
  SteppingBack,
};

inline constexpr std::array kAllRunStates{RunState::Idle,    RunState::Loading,
                                          RunState::Running, RunState::Stopped,
                                          RunState::Ending,  RunState::SteppingBack};

// How a running run goes on between its stops. Whether a step or an
// animation also stops at new replacement lines is DebugRun's
// stopInReplacement; a Run to Cursor target is DebugRun's runToLine.
enum class StepMode {
  None,    // to the next breakpoint
  Step,    // stop at the next callback that qualifies
  Animate, // show each qualifying line, wait the delay, go on
};

// What the next callback does with the engine call: fail it (abort), and
// start the run over (restart); quit: a message pump took the program's
// quit request, and the run ends without touching a window.
struct RunRequests {
  bool abort = false;
  bool restart = false;
  bool quit = false;
};

// The allowed changes of state; staying in a state is always allowed.
bool isAllowedTransition(RunState from, RunState to);
const char *runStateName(RunState state);
