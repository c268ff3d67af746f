// Search weight and line lookup over compiled table code.
#include "instructions/code_format.h"

#include <algorithm>

namespace vel {

int32_t searchWeight(const CodeWord *code, int32_t pos, int32_t end) {
  int32_t weight = 0;
  while (pos < end && code[pos] != kWedgeMark && code[pos] != kChangeMark) {
    const CodeWord w = code[pos];
    switch (static_cast<Command>(w)) {
    case Command::Any:
    case Command::Anyu:
    case Command::HighBytePrefix:
      weight += 10;
      pos += 2;
      break;
    case Command::Wd:
    case Command::Wdu:
    case Command::Cont:
      weight += 2;
      pos += 2;
      break;
    case Command::Prec:
    case Command::Precu:
    case Command::Fol:
    case Command::Folu:
      weight += 1;
      pos += 2;
      break;
    default:
      weight += 10;
      pos += 1;
      break;
    }
  }
  return weight;
}

int32_t lineOfPosition(const std::vector<uint32_t> &lineTable, int32_t position) {
  const uint32_t offset = static_cast<uint32_t>(position);
  // Entries never decrease, so the first entry greater than the offset
  // can be found by binary search. The debug callbacks ask at every match,
  // so the halving chooses without a branch on the entries: the answer
  // stays within `count` entries from `base`.
  const uint32_t *const entries = lineTable.data();
  size_t count = lineTable.size();
  if (count == 0)
    return 0;
  const uint32_t *base = entries;
  while (count > 1) {
    const size_t half = count / 2;
    base = base[half] <= offset ? base + half : base;
    count -= half;
  }
  return static_cast<int32_t>(base - entries) + (*base <= offset ? 1 : 0);
}

} // namespace vel
