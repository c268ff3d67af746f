// copyTable(): the compile results of the source state copied into a new
// state, which then gets the run buffers and the run state a load gives.
// The source is claimed only while it is read, so the new store area (the
// largest block of a handle) is made after the claim has ended.
#include "interface/table_copy.h"

#include <memory>
#include <new>

#include "base/engine_abort.h"
#include "interface/api_guard.h"
#include "interface/table_handle.h"
#include "table/engine_state.h"
#include "table/handle_registry.h"
#include "table/report.h"
#include "table/run_state.h"

namespace vel {
namespace {

// What a compile leaves in the state: the compiled table part as a whole,
// and the current table line, which a load leaves at the number of lines
// read. The per-run caches built from the table (class bitmaps, search
// steps, the first-character set) are made again by the copy's first run.
void copyCompileResults(const EngineState &from, EngineState &to) {
  static_cast<CompiledTable &>(to) = from;
  to.currentLine = from.currentLine;
}

// Frees a state that will not become a handle and forgets it.
void discardState(EngineState &state) {
  makeCurrent(&state, nullptr);
  releaseState(state);
  makeCurrent(nullptr, nullptr);
}

// The run buffers and run state of a load, for the state just copied.
void prepareRun(EngineState &state) {
  makeCurrent(&state, nullptr);
  try {
    AbortFrame frame;
    ensureRunBuffers(state);
    resetRunState(state, RunReset::Load);
  } catch (...) {
    discardState(state);
    throw;
  }
}

int32_t copyClaimed(TableHandle source, TableHandle *copy) {
  std::unique_ptr<VelTable> table(new (std::nothrow) VelTable);
  if (!table) {
    report(Message::SaveStateAllocFailed);
    return -1;
  }
  {
    HandleClaim claim(source);
    if (!claim.granted())
      return -1;
    copyCompileResults(source->state, table->state);
  }
  prepareRun(table->state);
  try {
    registerHandle(table.get());
  } catch (const std::bad_alloc &) {
    discardState(table->state);
    report(Message::SaveStateAllocFailed);
    return -1;
  }
  TableHandle made = table.release();
  makeCurrent(&made->state, made);
  *copy = made;
  return made->state.binary ? 1 : 0;
}

} // namespace

int32_t copyTable(TableHandle source, TableHandle *copy) {
  return guardedCall(-1, [&] {
    if (!copy)
      return -1;
    *copy = nullptr;
    if (!source)
      return -1;
    return copyClaimed(source, copy);
  });
}

} // namespace vel
