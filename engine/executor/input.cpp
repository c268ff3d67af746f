// Reading input bytes into text cells and filling the input window.
#include "executor/input.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "instructions/code_reader.h"

namespace vel {
namespace {

constexpr int32_t kNoByte = -1;     // nothing can be had now (needInput)
constexpr int32_t kInputEnded = -2; // the input has ended
constexpr int32_t kMaxContinuation = 5;

// Text mode reads bytes 0 and 13 as nothing and the line end 10 as the
// line-end cell 13; every way of reading text goes through these two.
// They take bytes: taking int32_t, the block loops below stop being
// vector code.
inline bool droppedTextByte(uint8_t b) { return (b == 0) | (b == 13); }
inline Cell textCellOf(uint8_t b) { return b == 10 ? 13 : b; }

// Whether the source is the input filter's buffer, which the filter
// refills; the push calls give sources of their own.
bool readsFromFilter(const EngineState &s) {
  return s.inputFilter && s.inputFilterBuffer && s.inputSource == s.inputFilterBuffer.get();
}

bool sourceUsedUp(const EngineState &s) { return s.inputConsumed >= s.inputLength; }

// Asks the input filter for the next source; false at the end of input.
bool refillFromFilter(EngineState &s) {
  int32_t placed = s.inputFilter(s.inputFilterBuffer.get(), kFilterBufferSize, &s.inputFilterData);
  if (placed <= 0) {
    s.finalInput = true;
    return false;
  }
  s.inputSource = s.inputFilterBuffer.get();
  s.inputLength = std::min(placed, kFilterBufferSize);
  s.inputConsumed = 0;
  s.finalInput = false;
  return true;
}

// The next raw byte, from the pushed-back byte or the source.
int32_t takeByte(EngineState &s) {
  if (s.hasPushedBackByte) {
    s.hasPushedBackByte = false;
    return s.pushedBackByte;
  }
  while (sourceUsedUp(s)) {
    if (readsFromFilter(s)) {
      if (!refillFromFilter(s))
        return kInputEnded;
      continue;
    }
    if (s.finalInput)
      return kInputEnded;
    s.needInput = true;
    return kNoByte;
  }
  return static_cast<uint8_t>(s.inputSource[s.inputConsumed++]);
}

// The second byte of a double-byte character; in text mode bytes 0 and 13
// are dropped here too.
int32_t takeSecondByte(EngineState &s) {
  for (;;) {
    const int32_t b = takeByte(s);
    if (b < 0 || s.binary || !droppedTextByte(b))
      return b;
  }
}

// Pairs lead byte b with the byte after it when that is a trail byte.
// Returns the pair's cell, or b when it stands alone (the byte after it is
// left unread), or kNoByte when the pair must wait for the next source (b
// is then pushed back and formed into a pair on the next read).
int32_t pairDoubleByte(EngineState &s, int32_t b) {
  const int32_t t = takeSecondByte(s);
  if (t == kNoByte) {
    s.hasPushedBackByte = true;
    s.pushedBackByte = static_cast<uint8_t>(b);
    return kNoByte;
  }
  if (t == kInputEnded) {
    // The last byte of the whole input stands alone as its own cell.
    s.endOfInput = true;
    return b;
  }
  if (t >= s.trailMinimum)
    return b * 256 + t;
  --s.inputConsumed; // t is read again as a character of its own
  return b;
}

// The next cell; kNoByte when input is needed, kInputEnded at the end.
int32_t nextCell(EngineState &s) {
  for (;;) {
    if (s.endOfInput)
      return kInputEnded;
    const int32_t b = takeByte(s);
    if (b == kNoByte)
      return kNoByte;
    if (b == kInputEnded) {
      s.endOfInput = true;
      return kInputEnded;
    }
    if (s.doublebyte && b >= s.leadMinimum) {
      const int32_t cell = pairDoubleByte(s, b);
      if (cell != b)
        return cell;
    }
    if (s.binary)
      return b;
    if (droppedTextByte(b))
      continue;
    return textCellOf(b);
  }
}

// Text-mode cells of a block of N bytes: false when any of the bytes is
// dropped (0 and 13), else the block's cells are written (10 becomes the
// line-end cell 13). Blocks of 16 are made in the compiler's vector types
// from one load (on a little-endian target, where a cell's low byte comes
// first); the others in loops the compiler may make vector code of, which
// it does only out of line (at -O3 it unrolls them into scalar steps
// otherwise, hence the unroll hints).
typedef uint8_t SixteenBytes __attribute__((vector_size(16)));
typedef uint16_t SixteenCells __attribute__((vector_size(32)));

inline SixteenBytes droppedOf(SixteenBytes block) {
  return reinterpret_cast<SixteenBytes>((block == 0) | (block == 13));
}

inline bool anyByteSet(SixteenBytes block) {
  uint64_t halves[2];
  std::memcpy(halves, &block, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

// The cells of sixteen bytes none of which is dropped.
inline void widenKeptSixteen(SixteenBytes block, Cell *cells) {
  block += reinterpret_cast<SixteenBytes>(block == 10) & 3; // 10 + 3
  const SixteenCells widened = __builtin_convertvector(block, SixteenCells);
  std::memcpy(cells, &widened, sizeof widened);
}

inline bool widenSixteen(const uint8_t *bytes, Cell *cells) {
  SixteenBytes block;
  std::memcpy(&block, bytes, sizeof block);
  if (anyByteSet(droppedOf(block)))
    return false;
  widenKeptSixteen(block, cells);
  return true;
}

// Widens `blocks` blocks of sixteen bytes, as if none of their bytes were
// dropped (most text has none), looking for such bytes on the way; false
// when some byte is dropped, and the cells written are then to be made
// again the careful way.
inline bool widenKeptBlocks(const uint8_t *__restrict bytes, int32_t blocks,
                            Cell *__restrict cells) {
  if constexpr (std::endian::native != std::endian::little) {
    return false;
  } else {
    SixteenBytes dropped = {};
    for (const uint8_t *end = bytes + 16 * blocks; bytes < end; bytes += 16, cells += 16) {
      SixteenBytes block;
      std::memcpy(&block, bytes, sizeof block);
      dropped |= droppedOf(block);
      widenKeptSixteen(block, cells);
    }
    return !anyByteSet(dropped);
  }
}

// The cells of the first `n` of sixteen bytes (n below sixteen) into
// to[0..n), when none of those n is dropped, from one block: returns n
// and moves `used` past them; else 0, with nothing taken. A block's cells
// are made whole and the n wanted copied, since `to` may have no room
// for sixteen.
inline int32_t widenLastBytes(const uint8_t *bytes, int32_t n, Cell *to, int32_t &used) {
  if constexpr (std::endian::native != std::endian::little) {
    return 0;
  } else {
    static constexpr uint8_t kFirstBytes[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    SixteenBytes block;
    SixteenBytes first; // the first n bytes set
    std::memcpy(&block, bytes, sizeof block);
    std::memcpy(&first, kFirstBytes + 16 - n, sizeof first);
    if (n <= 0 || anyByteSet(droppedOf(block) & first))
      return 0;
    Cell cells[16];
    widenKeptSixteen(block, cells);
    std::memcpy(to, cells, sizeof(Cell) * static_cast<size_t>(n));
    used += n;
    return n;
  }
}

template <int32_t N> bool widenTextBlock(const uint8_t *__restrict bytes, Cell *__restrict cells) {
  if constexpr (N == 16 && std::endian::native == std::endian::little) {
    return widenSixteen(bytes, cells);
  } else {
    uint8_t dropped = 0;
#pragma GCC unroll 1
    for (int32_t k = 0; k < N; ++k)
      dropped |= static_cast<uint8_t>(droppedTextByte(bytes[k]));
    if (dropped != 0)
      return false;
#pragma GCC unroll 1
    for (int32_t k = 0; k < N; ++k)
      cells[k] = textCellOf(bytes[k]);
    return true;
  }
}

// Text-mode bytes from source[consumed] into cells from to[0], as
// nextCell() would make them one by one, until `room` cells are filled or
// `length` bytes are used: blocks of 16 bytes while both allow one (a
// block holding a byte to drop fills fewer cells than it takes bytes),
// then single bytes. Returns the cells filled and sets `consumed` past
// the bytes used.
int32_t widenTextBytes(const uint8_t *source, int32_t &consumed, int32_t length, Cell *to,
                       int32_t room) {
  constexpr int32_t kBlock = 16;
  // The read position in a local: through the reference it would be
  // stored and loaded again at every block.
  int32_t used = consumed;
  int32_t fill = 0;
  const int32_t blocks = std::min(room, length - used) / kBlock;
  if (blocks > 0 && widenKeptBlocks(source + used, blocks, to)) {
    used += blocks * kBlock;
    fill += blocks * kBlock;
  }
  while (room - fill >= kBlock && length - used >= kBlock) {
    const uint8_t *bytes = source + used;
    used += kBlock;
    if (widenTextBlock<kBlock>(bytes, to + fill)) {
      fill += kBlock;
      continue;
    }
    for (int32_t k = 0; k < kBlock; ++k)
      if (!droppedTextByte(bytes[k]))
        to[fill++] = textCellOf(bytes[k]);
  }
  if (room - fill < kBlock && length - used >= kBlock)
    fill += widenLastBytes(source + used, room - fill, to + fill, used);
  while (fill < room && used < length) {
    const uint8_t b = source[used++];
    if (!droppedTextByte(b))
      to[fill++] = textCellOf(b);
  }
  consumed = used;
  return fill;
}

// In UTF-8 mode the cells after the block copy, up to the fill limit, as
// refillWindow()'s careful loop takes them: a character at a time, its
// lead cell followed by as many cells as the lead announces, even past the
// limit. A character the source does not hold to its end is left to the
// careful loop (which may refill the source in the middle of it). Returns
// the new fill position and sets `consumed` past the bytes used.
int32_t takeCharactersToLimit(const uint8_t *source, int32_t &consumed, int32_t length,
                              Cell *window, int32_t fill, int32_t limit, bool binary) {
  while (fill < limit) {
    const int32_t characterFill = fill;
    const int32_t characterStart = consumed;
    int32_t cellsLeft = 1;
    bool lead = true;
    while (cellsLeft > 0) {
      if (consumed >= length) {
        consumed = characterStart;
        return characterFill;
      }
      const uint8_t b = source[consumed++];
      if (!binary && droppedTextByte(b))
        continue;
      const Cell cell = binary ? Cell{b} : textCellOf(b);
      window[fill++] = cell;
      --cellsLeft;
      if (lead && (cell & 0xC0) == 0xC0)
        cellsLeft = continuationCount(cell);
      lead = false;
    }
  }
  return fill;
}

// takeCharactersToLimit() for the last `room` cells (at most six) when
// the source holds a block of sixteen more bytes of which none is dropped,
// so that each byte is a cell: the characters are counted on the bytes,
// their cells written from the block, to[0] on. Returns how many cells,
// with `consumed` past them; 0, with nothing taken, where the careful loop
// must take them.
int32_t completeCharactersFromBlock(const uint8_t *source, int32_t &consumed, int32_t length,
                                    Cell *to, int32_t room, bool binary) {
  if constexpr (std::endian::native != std::endian::little) {
    return 0;
  } else {
    if (room <= 0 || room > kMaxContinuation + 1 || length - consumed < 16)
      return 0;
    SixteenBytes block;
    std::memcpy(&block, source + consumed, sizeof block);
    if (!binary && anyByteSet(droppedOf(block)))
      return 0;
    const uint8_t *bytes = source + consumed;
    // A character begun before the room is completed past it: five more
    // cells at most, so the whole stays within the block.
    int32_t end = 0;
    while (end < room) {
      const uint8_t lead = bytes[end];
      end += 1 + ((lead & 0xC0) == 0xC0 ? continuationCount(lead) : 0);
    }
    Cell cells[16];
    if (binary) {
      std::copy(bytes, bytes + 16, cells);
    } else {
      widenKeptSixteen(block, cells);
    }
    std::memcpy(to, cells, sizeof(Cell) * static_cast<size_t>(end));
    consumed += end;
    return end;
  }
}

} // namespace

int32_t takeSourceCells(const EngineState &s, int32_t &consumed, Cell *to, int32_t room) {
  // In UTF-8 mode the blocks stop short of the room, so that the last
  // characters can be completed past it.
  const int32_t limit = room - (s.utf8 ? kMaxContinuation + 1 : 0);
  const auto *source = reinterpret_cast<const uint8_t *>(s.inputSource);
  const int32_t length = s.inputLength;
  int32_t fill = 0;
  if (s.binary) {
    const int32_t n = std::max(0, std::min(limit, length - consumed));
    std::copy(source + consumed, source + consumed + n, to);
    consumed += n;
    fill = n;
  } else {
    fill = widenTextBytes(source, consumed, length, to, std::max(limit, 0));
  }
  if (s.utf8 && fill >= limit) {
    const int32_t quick =
        completeCharactersFromBlock(source, consumed, length, to + fill, room - fill, s.binary);
    fill = quick > 0 ? fill + quick
                     : takeCharactersToLimit(source, consumed, length, to, fill, room, s.binary);
  }
  return fill;
}

bool takeSourceBytesAsCells(const EngineState &s, int32_t from, int32_t n, Cell *to) {
  const auto *bytes = reinterpret_cast<const uint8_t *>(s.inputSource) + from;
  if (s.binary) {
    std::copy(bytes, bytes + n, to);
    return true;
  }
  const int32_t blocks = n / 16;
  if (!widenKeptBlocks(bytes, blocks, to) && blocks > 0)
    return false;
  uint8_t dropped = 0;
  for (int32_t k = blocks * 16; k < n; ++k) {
    dropped |= static_cast<uint8_t>(droppedTextByte(bytes[k]));
    to[k] = textCellOf(bytes[k]);
  }
  return dropped == 0;
}

namespace {

// The fast way to fill the window when every byte is a cell of its own:
// straight from the source, up to the fill limit. Returns the new fill
// position.
int32_t copySingleBytes(EngineState &s, int32_t fill) {
  if (s.hasPushedBackByte || s.endOfInput || s.needInput)
    return fill;
  int32_t consumed = s.inputConsumed;
  fill += takeSourceCells(s, consumed, s.inputWindow.data() + fill, kWindowFillLimit - fill);
  s.inputConsumed = consumed;
  return fill;
}

} // namespace

void refillWindow(EngineState &s) {
  const int32_t ahead = s.inputEnd - s.inputCursor;
  // Cells moved back in front of the window start by back can be more than
  // the window takes fresh; such a window is left as it is until matching
  // has used them.
  if (ahead > kWindowFillLimit - kWindowStart)
    return;
  Cell *window = s.inputWindow.data();
  if (s.inputCursor != kWindowStart && ahead > 0)
    std::memmove(window + kWindowStart, window + s.inputCursor, sizeof(Cell) * ahead);
  int32_t fill = kWindowStart + ahead;
  while (fill < kWindowFillLimit && !s.endOfInput && !s.needInput) {
    if (!s.doublebyte) {
      fill = copySingleBytes(s, fill);
      if (fill >= kWindowFillLimit)
        break;
    }
    const int32_t cell = nextCell(s);
    if (cell < 0)
      break;
    window[fill++] = static_cast<Cell>(cell);
    if (!s.utf8 || (cell & 0xC0) != 0xC0)
      continue;
    // Complete the UTF-8 character, even past the fill limit.
    for (int n = continuationCount(static_cast<Cell>(cell)); n > 0; --n) {
      const int32_t next = nextCell(s);
      if (next < 0)
        break;
      window[fill++] = static_cast<Cell>(next);
    }
  }
  s.cellsRead += fill - (kWindowStart + ahead);
  s.inputCursor = kWindowStart;
  s.inputEnd = fill;
}

} // namespace vel
