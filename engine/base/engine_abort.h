// The abort frame: how a fatal error, a Cancel answer or a debug callback's
// stop returns control to the exported call in progress. abortRun() throws
// EngineAbort; every exported call that compiles or processes holds an
// AbortFrame and catches it, so the innermost such call is the one that
// returns -1. Nothing of this ever crosses the C interface.
#pragma once

namespace vel {

struct EngineAbort {
  int code;
};

[[noreturn]] void abortRun(int code);

// Marks an exported call's abort frame as set for its lifetime.
class AbortFrame {
public:
  AbortFrame();
  ~AbortFrame();
  AbortFrame(const AbortFrame &) = delete;
  AbortFrame &operator=(const AbortFrame &) = delete;
};

// Whether any exported call of this thread has set its abort frame.
bool abortFrameSet();

} // namespace vel
