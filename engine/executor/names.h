// Names of stores, groups and defines for the executor's messages.
#pragma once

#include <cstdint>
#include <string>

#include "table/engine_state.h"

namespace vel {

// The name a table gave to `number` in one name list, or the number in
// decimal when it has none (byte-form tables have no names at all).
std::string nameOfNumber(NameListKind list, int32_t number);

} // namespace vel
