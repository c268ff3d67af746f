// The working state of the calling thread, activation, release of a
// state's blocks and the store area size rule.
#include "table/engine_state.h"

#include <cstdlib>

#include "base/engine_abort.h"
#include "base/file_stream.h"
#include "table/handle_registry.h"
#include "table/report.h"
#include "table/run_state.h"

namespace vel {
namespace {

// Tracks, per thread, the state and handle being worked on, and manages that state's memory.
// makeCurrent() sets the pair, ExportedCallScope puts it back after a nested call, and
// liveWorkingState() withholds the state once its handle is no longer loaded. ensureRunBuffers()
// brings back the ring, change list capacity and input window that releaseState() frees.
thread_local EngineState *working = nullptr;
thread_local TableHandle active = nullptr;
thread_local size_t allocationLimit = 0;
thread_local int exportedCallDepth = 0;

// Whether a heap block of `bytes` can be had right now.
bool canAllocate(size_t bytes) {
  if (!allocationAllowed(bytes))
    return false;
  // malloc(0) may return null even with memory to spare, so zero bytes are probed as one.
  void *block = std::malloc(bytes ? bytes : 1);
  if (!block)
    return false;
  std::free(block);
  return true;
}

} // namespace

EngineState::EngineState() = default;

EngineState::~EngineState() = default;

EngineState *workingState() { return working; }

EngineState &ws() { return *working; }

TableHandle activeHandle() { return active; }

void makeCurrent(EngineState *state, TableHandle handle) {
  working = state;
  active = handle;
}

EngineState *liveWorkingState() {
  // A null handle skips the check, so a state made current without one is still returned.
  if (active && !isLoaded(active))
    return nullptr;
  return working;
}

ExportedCallScope::ExportedCallScope()
    : state_(working), handle_(active), nested_(exportedCallDepth > 0) {
  ++exportedCallDepth;
}

ExportedCallScope::~ExportedCallScope() {
  --exportedCallDepth;
  // The outermost call keeps whatever table it made current; only a nested call restores its
  // caller's.
  if (!nested_ || (working == state_ && active == handle_))
    return;
  // The nested call may have unloaded the caller's table, and the saved state pointer must not
  // come back then.
  if (handle_ && !isLoaded(handle_))
    makeCurrent(nullptr, nullptr);
  else
    makeCurrent(state_, handle_);
}

int32_t releaseState(EngineState &s) {
  if (s.tableSource) {
    s.tableSource->close();
    s.tableSource.reset();
  }
  // Swapping with empty vectors gives the memory back, not just the size.
  s.backBuffer.release();
  std::vector<int32_t>().swap(s.changeList);
  s.candidates.clear();
  std::vector<Cell>().swap(s.inputWindow);
  std::vector<CodeWord>().swap(s.code);
  s.codeEnd = 0;
  for (NameList &list : s.names) {
    std::vector<NameEntry>().swap(list.entries);
    list.counter = 1000;
  }
  std::vector<Cell>().swap(s.storeArea);
  std::vector<Cell>().swap(s.matchedText);
  s.matchedTextValid = false;
  std::vector<uint32_t>().swap(s.lineTable);
  s.inputFilterBuffer.reset();
  s.outputFilterBuffer.reset();
  s.inputSource = nullptr;
  s.outputArea = nullptr;
  forgetAuxOutput(s);
  return 0;
}

void ensureRunBuffers(EngineState &s) {
  s.backBuffer.allocate();
  // Tests capacity, not size: a reserved list may still hold no changes.
  if (s.changeList.capacity() == 0) {
    if (!allocationAllowed((kMaxChanges + 1) * sizeof(int32_t)))
      outOfMemory();
    try {
      s.changeList.reserve(kMaxChanges + 1);
    } catch (const std::bad_alloc &) {
      outOfMemory();
    }
  }
  if (s.inputWindow.empty())
    allocateOrAbort(s.inputWindow, kInputWindowCells, Cell{0});
}

int32_t storeAreaSize() {
  if (canAllocate(kMaxStoreAreaBytes))
    return kMaxStoreAreaBytes;
  int32_t lo = 0;
  int32_t hi = kMaxStoreAreaBytes;
  // Bisects with lo as the largest size that succeeded and hi as one that failed. With a
  // 10000-byte limit below the maximum, lo ends at 10000 and 5904 is returned.
  while (lo < hi - 1) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (canAllocate(static_cast<size_t>(mid)))
      lo = mid;
    else
      hi = mid;
  }
  if (lo > 4096)
    return lo - 4096;
  report(Message::OnlyBytesAvailable, lo);
  abortRun(1);
}

void setAllocationLimitForTesting(size_t bytes) { allocationLimit = bytes; }

// A limit of 0 means no limit.
bool allocationAllowed(size_t bytes) { return allocationLimit == 0 || bytes <= allocationLimit; }

void outOfMemory() {
  report(Message::NotEnoughMemory);
  abortRun(1);
}

} // namespace vel
