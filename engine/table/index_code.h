// The code words the candidate index's builders read: a position outside
// the code (before it, or at or past its end) reads as the change mark, so
// that a damaged change list cannot lead a builder out of the code.
#pragma once

#include <algorithm>
#include <cstdint>

#include "instructions/code_format.h"
#include "table/engine_state.h"

namespace vel {

inline CodeWord indexedWordAt(const EngineState &s, int32_t pos) {
  const int32_t limit = std::clamp(s.codeEnd, 0, static_cast<int32_t>(s.code.size()));
  return pos >= 0 && pos < limit ? s.code[static_cast<size_t>(pos)] : kChangeMark;
}

} // namespace vel
