// Abort frames of the calling thread.
#include "base/engine_abort.h"

namespace vel {
namespace {
thread_local int frameDepth = 0;
}

void abortRun(int code) { throw EngineAbort{code}; }

AbortFrame::AbortFrame() { ++frameDepth; }
AbortFrame::~AbortFrame() { --frameDepth; }

bool abortFrameSet() { return frameDepth > 0; }

} // namespace vel
