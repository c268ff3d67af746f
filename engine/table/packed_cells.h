// Four cells packed into 64 bits, the first in the low 16: the form in
// which the candidate index keeps a change's leading character words and
// the fast loops read the input ahead of a position.
#pragma once

#include <cstdint>
#include <cstring>

namespace vel {

inline uint64_t packedCells(const uint16_t *cells) {
  uint16_t four[4];
  std::memcpy(four, cells, sizeof four);
  uint64_t packed = 0;
  for (int k = 0; k < 4; ++k)
    packed |= static_cast<uint64_t>(four[k]) << (16 * k);
  return packed;
}

} // namespace vel
