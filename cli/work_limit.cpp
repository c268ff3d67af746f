// The progress callback is called once per million units of work; the
// N-th call stops the run. The engine then reports the stopped call as a
// failure; the tool explains it instead (setRunStoppedByTool). Without a
// limit the callback still looks at the output's growth, for the hint.
#include "work_limit.h"

#include <algorithm>

#include "diagnostics.h"
#include "output_growth.h"

namespace cli {
namespace {

constexpr int32_t kUnitsPerCall = 1000000;

struct LimitState {
  int32_t allowedCalls = 0;
  int32_t calls = 0;
  bool reached = false;
  int32_t line = 0;
};
// Per thread: with -d each worker thread runs its own inputs.
thread_local LimitState limit;

int32_t countWork(TableHandle, int32_t line) {
  checkOutputGrowth();
  if (limit.allowedCalls <= 0 || ++limit.calls < limit.allowedCalls)
    return 1;
  limit.reached = true;
  limit.line = line;
  setRunStoppedByTool(true);
  return 0;
}

} // namespace

void installWorkLimit(TableHandle handle, int32_t millions) {
  limit = LimitState{};
  limit.allowedCalls = std::max(millions, 0);
  VelSetProgressCallback(handle, countWork, kUnitsPerCall);
}

bool workLimitReached() { return limit.reached; }

int32_t workLimitLine() { return limit.line; }

} // namespace cli
