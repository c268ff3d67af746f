// The engine state of one table and the working state of the calling
// thread. Routines below the exported calls take the state as a parameter;
// the exported calls make a handle's state current with activate()
// (interface/table_handle.h), which report() and the host callbacks read.
// Handles own their state; activation makes a reference to it current
// instead of copying it, so a call's changes are in the handle the moment
// they are made.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "table/compiled_table.h"
#include "table/host_hooks.h"
#include "table/run_caches.h"
#include "table/run_state.h"

namespace vel {

class FileStream;

// The state of one table in four parts, each with its own header:
// - CompiledTable: written by the compile (or a table copy) and fixed
//   after load (table/compiled_table.h);
// - RunState: what a run changes; resetRunState() (table/run_state.h) is
//   the one place that resets it at load, at reinitialisation and at the
//   first processing step of a run;
// - HostHooks: the callbacks, filters and their data words the host sets,
//   kept across runs (table/host_hooks.h);
// - RunCaches: derived from the compiled table and the stores, checked
//   before each use, so no reset has to clear them (table/run_caches.h).
// The parts are bases, so every field is reached as s.field; code that
// needs only one part takes that part.
struct EngineState : HostHooks, CompiledTable, RunState, RunCaches {
  // The table source, open only while a load reads it.
  std::unique_ptr<FileStream> tableSource;

  EngineState();
  ~EngineState();
  EngineState(const EngineState &) = delete;
  EngineState &operator=(const EngineState &) = delete;
};

// The working state of this thread: the state of the handle last activated
// (or of the table being loaded). Null after that handle was unloaded.
EngineState *workingState();
// The working state, which must exist (compiler and executor code).
EngineState &ws();
TableHandle activeHandle();

// Makes `state` the working state, owned by `handle` (null while a table
// is being loaded and its handle does not exist yet).
void makeCurrent(EngineState *state, TableHandle handle);

// The working state for code that may run between calls (the queries, and
// reports made before a call has activated its handle): none when its
// handle has been unloaded meanwhile on another thread, which cannot clear
// this thread's working state.
EngineState *liveWorkingState();

// Held by every exported call. A call made while another exported call of
// this thread is in progress (from inside a callback) puts back, when it
// returns, the working state it found, so that the outer call goes on with
// its own; a handle unloaded meanwhile is not put back. The outermost call
// leaves its handle current, for the queries made after it.
class ExportedCallScope {
public:
  ExportedCallScope();
  ~ExportedCallScope();
  ExportedCallScope(const ExportedCallScope &) = delete;
  ExportedCallScope &operator=(const ExportedCallScope &) = delete;

private:
  EngineState *state_;
  TableHandle handle_;
  bool nested_;
};

// Frees every block the state owns; 0, or -1 after UnloadFreeFailed.
int32_t releaseState(EngineState &s);
// Allocates the back buffer, change list room and input window if missing.
void ensureRunBuffers(EngineState &s);
// The byte size for the store area (OnlyBytesAvailable and abort when too little).
int32_t storeAreaSize();

// Tests may make every allocation through allocateOrAbort() and the store
// area probe fail above this many bytes (0: no limit). Per thread.
void setAllocationLimitForTesting(size_t bytes);
bool allocationAllowed(size_t bytes);
// Message 36, then abort with code 1.
[[noreturn]] void outOfMemory();

// Makes `block` hold `count` elements of `fill`; NotEnoughMemory and abort when
// memory runs out.
template <typename T> void allocateOrAbort(std::vector<T> &block, size_t count, T fill = T{}) {
  if (!allocationAllowed(count * sizeof(T)))
    outOfMemory();
  try {
    block.assign(count, fill);
  } catch (const std::bad_alloc &) {
    outOfMemory();
  }
}

} // namespace vel
