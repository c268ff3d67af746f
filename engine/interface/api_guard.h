// The wall between the C interface and the engine: runs the body of an
// exported call so that no C++ exception leaves it, and so that a call made
// from inside another puts back the working state it found. An abort (fatal
// error, Cancel, a stopping callback) and running out of memory give
// `failure`.
#pragma once

#include <cstdint>
#include <new>

#include "base/engine_abort.h"
#include "table/engine_state.h"
#include "table/handle_registry.h"
#include "table/report.h"

namespace vel {

template <typename Body> int32_t guardedCall(int32_t failure, Body &&body) noexcept {
  ExportedCallScope scope;
  try {
    return body();
  } catch (const EngineAbort &) {
    return failure;
  } catch (const std::bad_alloc &) {
    try {
      report(Message::NotEnoughMemory);
    } catch (...) {
    }
    return failure;
  } catch (...) {
    return failure;
  }
}

// An exported call on a handle: a null handle is refused with
// `nullMessage`, a handle that is not loaded or is in use with
// NotALoadedTable and TableInUse (HandleClaim); otherwise the body runs with the handle in use.
template <typename Body>
int32_t handleCall(TableHandle handle, Message nullMessage, Body &&body) noexcept {
  return guardedCall(-1, [&] {
    if (!handle) {
      report(nullMessage);
      return -1;
    }
    HandleClaim claim(handle);
    if (!claim.granted())
      return -1;
    return body();
  });
}

} // namespace vel
