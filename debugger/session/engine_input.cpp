#include "session/engine_input.h"

#include <algorithm>
#include <vector>

// The query writes its text and a terminator and leaves the rest of the
// buffer as it was; the text itself may hold zero bytes. Asked twice,
// into buffers filled with two different bytes, the first place where
// the two answers differ is the one after the terminator.
EngineInput queryEngineInput(TableHandle handle, int limit) {
  EngineInput input;
  if (limit <= 0) {
    return input;
  }
  std::vector<char> first(std::size_t(limit) + 1, '\xFF');
  std::vector<char> second(std::size_t(limit) + 1, '\0');
  const int32_t matched = VelQueryInput(handle, first.data(), limit);
  VelQueryInput(handle, second.data(), limit);
  const auto differs = std::mismatch(first.begin(), first.end(), second.begin()).first;
  const qsizetype length =
      differs == first.end() ? qsizetype(limit) : qsizetype(differs - first.begin()) - 1;
  input.text = QByteArray(first.data(), std::max<qsizetype>(0, length));
  input.matchedBytes = std::clamp(int(matched), 0, int(input.text.size()));
  return input;
}
