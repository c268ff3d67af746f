// Window cells compared sixteen at a time against the few low bytes that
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
  // Cells compared at once, in two vectors of kLanes: most stretches
  // between blanks end within one such step.
  static constexpr int32_t kCells = 16;
  static constexpr int32_t kLanes = 8;

  // The first `count` (1 to 4) of `bytes`; the others repeat the first.
  WideBytes(const std::array<uint8_t, 4> &bytes, int32_t count) {
    for (int32_t k = 0; k < 4; ++k) {
      const Cell byte = bytes[static_cast<size_t>(k < count ? k : 0)];
      for (int32_t lane = 0; lane < kLanes; ++lane)
        bytes_[k][lane] = byte;
    }
  }

  // The end of the stretch of cells from `at`, before `limit`, whose low
  // bytes are none of the bytes, the cells copied to `to` (where `from`
  // goes). The cells are read, and written to `to`, kCells and then kLanes
  // at a time while all of them lie before `end`, one at a time after: up
  // to kCells - 1 cells past the stretch, but none from `end` on, may be
  // written too. `kCompared`: 2 where the bytes after the first two repeat
  // the first (a set of one or two bytes), else 4.
  template <int kCompared>
  int32_t copyStretch(const Cell *window, int32_t at, int32_t limit, int32_t end, Cell *to) const {
    const int32_t from = at;
    while (at < limit && at + kCells <= end) {
      Cells first, second;
      std::memcpy(&first, window + at, sizeof first);
      std::memcpy(&second, window + at + kLanes, sizeof second);
      std::memcpy(to + (at - from), &first, sizeof first);
      std::memcpy(to + (at - from) + kLanes, &second, sizeof second);
      const int32_t found = firstMarked(marksOf<kCompared>(first), marksOf<kCompared>(second));
      if (found < kCells)
        return std::min(at + found, limit);
      at += kCells;
    }
    while (at < limit && at + kLanes <= end) {
      Cells cells;
      std::memcpy(&cells, window + at, sizeof cells);
      std::memcpy(to + (at - from), &cells, sizeof cells);
      const int32_t found = firstMarkedLane(marksOf<kCompared>(cells));
      if (found < kLanes)
        return std::min(at + found, limit);
      at += kLanes;
    }
    for (; at < limit && !holds(window[at]); ++at)
      to[at - from] = window[at];
    return std::min(at, limit);
  }

private:
  using Cells = uint16_t __attribute__((vector_size(16)));
  using Marks = int16_t __attribute__((vector_size(16)));

  template <int kCompared> Marks marksOf(Cells cells) const {
    const Cells low = cells & 0xFF;
    if constexpr (kCompared == 2)
      return (low == bytes_[0]) | (low == bytes_[1]);
    return (low == bytes_[0]) | (low == bytes_[1]) | (low == bytes_[2]) | (low == bytes_[3]);
  }

  bool holds(Cell cell) const {
    const Cell low = cell & 0xFF;
    return low == bytes_[0][0] || low == bytes_[1][0] || low == bytes_[2][0] || low == bytes_[3][0];
  }

  // The first lane whose mark is set (all its bits), kLanes when none is.
  static int32_t firstMarkedLane(Marks marks) {
#if defined(__SSE2__)
    const unsigned bits = maskOf(marks);
    return bits != 0 ? std::countr_zero(bits) / 2 : kLanes;
#else
    uint64_t halves[2];
    std::memcpy(halves, &marks, sizeof halves);
    if (halves[0] != 0)
      return std::countr_zero(halves[0]) / 16;
    if (halves[1] != 0)
      return 4 + std::countr_zero(halves[1]) / 16;
    return kLanes;
#endif
  }

  // The same for two vectors, the second after the first: kCells for none.
  static int32_t firstMarked(Marks first, Marks second) {
#if defined(__SSE2__)
    const unsigned bits = maskOf(first) | maskOf(second) << 16;
    return bits != 0 ? std::countr_zero(bits) / 2 : kCells;
#else
    const int32_t found = firstMarkedLane(first);
    return found < kLanes ? found : kLanes + firstMarkedLane(second);
#endif
  }

#if defined(__SSE2__)
  // Two bits for each lane whose mark is set.
  static unsigned maskOf(Marks marks) {
    using Bytes = char __attribute__((vector_size(16)));
    return static_cast<unsigned>(__builtin_ia32_pmovmskb128(std::bit_cast<Bytes>(marks)));
  }
#endif

  Cells bytes_[4];
};

} // namespace vel
