// The wall between the C interface and the engine: runs the body of an
// exported call so that no C++ exception leaves it. An abort (fatal error,
// Cancel, a stopping callback) and running out of memory give `failure`.
#pragma once

#include <cstdint>
#include <new>

#include "engine_abort.h"
#include "messages.h"

namespace vel {

template <typename Body> int32_t guardedCall(int32_t failure, Body &&body) noexcept {
  try {
    return body();
  } catch (const EngineAbort &) {
    return failure;
  } catch (const std::bad_alloc &) {
    try {
      report(36);
    } catch (...) {
    }
    return failure;
  } catch (...) {
    return failure;
  }
}

} // namespace vel
