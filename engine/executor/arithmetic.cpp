// Stores read as numbers. Until store arithmetic is built these commands
// do nothing, but each steps over its second operand exactly, so the
// interpreter continues at the right word.
#include "arithmetic.h"

#include "code_reader.h"

namespace vel {

int32_t skipOperand(int32_t pos) {
  const EngineState &s = ws();
  if (codeAt(s, pos) == word(Command::Cont))
    return pos + 2;
  // A literal: the character words up to the next command word, a
  // high-byte prefix with its word counting as one cell.
  for (;;) {
    const CodeWord w = codeAt(s, pos);
    if (w >= 0)
      ++pos;
    else if (w == word(Command::HighBytePrefix))
      pos += 2;
    else
      return pos;
  }
}

int32_t arithmetic(Command, int32_t, int32_t pos) { return skipOperand(pos); }

void increment(int32_t) {}

void decrement(int32_t) {}

bool comparisonHolds(Command, int32_t, int32_t &pos) {
  pos = skipOperand(pos);
  return true;
}

bool isSubset(int32_t, int32_t &pos) {
  pos = skipOperand(pos);
  return true;
}

void emitLength(int32_t) {}

} // namespace vel
