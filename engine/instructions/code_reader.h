// Safe reading of table code, UTF-8 cell classes and ASCII case folding,
// shared by every part of the executor. Table code may come from a
// byte-form table holding arbitrary words, so every read is bounded: a
// position outside the code that runs reads as the change mark, which ends
// whatever walk reached it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "instructions/code_format.h"
#include "instructions/table_code.h"

namespace vel {

// The end of the part of the table code that runs.
inline int32_t codeLimit(const TableCode &s) {
  const int32_t size = static_cast<int32_t>(s.code.size());
  return std::clamp(s.codeEnd, 0, size);
}

// Below both the code end and the code's size is below codeLimit(), read
// without computing it: this runs for every word of every walk.
inline CodeWord codeAt(const TableCode &s, int32_t pos) {
  return pos >= 0 && pos < s.codeEnd && static_cast<size_t>(pos) < s.code.size()
             ? s.code[static_cast<size_t>(pos)]
             : kChangeMark;
}

// Number of UTF-8 continuation cells that a lead byte announces.
inline int continuationCount(Cell cell) {
  const uint8_t b = static_cast<uint8_t>(cell);
  if (b < 0xC0)
    return 0;
  if (b < 0xE0)
    return 1;
  if (b < 0xF0)
    return 2;
  if (b < 0xF8)
    return 3;
  if (b < 0xFC)
    return 4;
  return 5;
}

inline bool isContinuation(Cell cell) {
  const uint8_t b = static_cast<uint8_t>(cell);
  return b >= 0x80 && b <= 0xBF;
}

inline bool isUpper(Cell c) { return c >= 'A' && c <= 'Z'; }
inline bool isLower(Cell c) { return c >= 'a' && c <= 'z'; }
inline Cell toLower(Cell c) { return isUpper(c) ? static_cast<Cell>(c + 32) : c; }
inline Cell toUpper(Cell c) { return isLower(c) ? static_cast<Cell>(c - 32) : c; }

inline bool validStore(int32_t store) { return store >= 1 && store <= kMaxNameNumber; }
inline bool validGroup(int32_t group) { return group >= 1 && group <= kMaxNameNumber; }

} // namespace vel
