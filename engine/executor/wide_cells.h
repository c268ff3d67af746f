// Window cells compared eight at a time against the few low bytes that
// begin changes, for the plain run of a group whose first-character set
// holds at most four bytes. Entry point: WideBytes::copyStretch().
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "instructions/code_reader.h"

namespace vel {

class WideBytes {
public:
  static constexpr int32_t kCells = 8; // cells compared at once

  // The first `count` (1 to 4) of `bytes`; the others repeat the first.
  WideBytes(const std::array<uint8_t, 4> &bytes, int32_t count) {
    for (int32_t k = 0; k < 4; ++k) {
      const Cell byte = bytes[static_cast<size_t>(k < count ? k : 0)];
      for (int32_t lane = 0; lane < kCells; ++lane)
        bytes_[k][lane] = byte;
    }
  }

  // The end of the stretch of cells from `at`, before `limit`, whose low
  // bytes are none of the bytes, the cells copied to `to`. Up to
  // kCells - 1 cells after the stretch may be written to `to` as well, and
  // the cells are read kCells at a time up to `wideEnd` (the window's
  // size less kCells), one at a time after it.
  int32_t copyStretch(const Cell *window, int32_t at, int32_t limit, int32_t wideEnd,
                      Cell *to) const {
    const int32_t from = at;
    while (at < limit && at <= wideEnd) {
      Cells cells;
      std::memcpy(&cells, window + at, sizeof cells);
      std::memcpy(to + (at - from), &cells, sizeof cells);
      const Cells low = cells & 0xFF;
      const int32_t found = firstMarked((low == bytes_[0]) | (low == bytes_[1]) |
                                        (low == bytes_[2]) | (low == bytes_[3]));
      if (found < kCells)
        return std::min(at + found, limit);
      at += kCells;
    }
    for (; at < limit && !holds(window[at]); ++at)
      to[at - from] = window[at];
    return std::min(at, limit);
  }

private:
  using Cells = uint16_t __attribute__((vector_size(16)));
  using Marks = int16_t __attribute__((vector_size(16)));

  bool holds(Cell cell) const {
    const Cell low = cell & 0xFF;
    return low == bytes_[0][0] || low == bytes_[1][0] || low == bytes_[2][0] || low == bytes_[3][0];
  }

  // The first lane whose mark is set (all its bits), kCells when none is.
  static int32_t firstMarked(Marks marks) {
#if defined(__SSE2__)
    using Bytes = char __attribute__((vector_size(16)));
    const unsigned bits =
        static_cast<unsigned>(__builtin_ia32_pmovmskb128(std::bit_cast<Bytes>(marks)));
    return bits != 0 ? std::countr_zero(bits) / 2 : kCells;
#else
    uint64_t halves[2];
    std::memcpy(halves, &marks, sizeof halves);
    if (halves[0] != 0)
      return std::countr_zero(halves[0]) / 16;
    if (halves[1] != 0)
      return 4 + std::countr_zero(halves[1]) / 16;
    return kCells;
#endif
  }

  Cells bytes_[4];
};

} // namespace vel
