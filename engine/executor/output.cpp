// The back buffer, the output area, the aux output buffer and the held
// second byte.
#include "executor/output.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "executor/stores.h"
#include "table/report.h"

namespace vel {
namespace {

void appendToAux(EngineState &s, uint8_t byte) {
  try {
    if (s.auxOutput.empty()) {
      if (!allocationAllowed(kAuxInitialSize)) {
        report(Message::AuxOutputAllocFailed);
        s.fatalError = true;
        return;
      }
      s.auxOutput.assign(kAuxInitialSize, 0);
    } else if (s.auxWriteCount >= static_cast<int32_t>(s.auxOutput.size())) {
      const size_t doubled = s.auxOutput.size() * 2;
      if (!allocationAllowed(doubled)) {
        report(Message::AuxOutputReallocFailed);
        s.fatalError = true;
        return;
      }
      s.auxOutput.resize(doubled, 0);
    }
  } catch (const std::bad_alloc &) {
    report(s.auxOutput.empty() ? Message::AuxOutputAllocFailed : Message::AuxOutputReallocFailed);
    s.fatalError = true;
    return;
  }
  s.auxOutput[static_cast<size_t>(s.auxWriteCount++)] = byte;
  s.auxPending = true;
}

// Cells narrowed to the bytes they leave as (each cell's low byte, a
// line end made 10 outside binary mode), sixteen at a time in the
// compiler's vector types (on a little-endian target, where a cell's low
// byte comes first): in halves of eight, the vectors a baseline x86-64
// holds, since the compiler makes a comparison of all sixteen one cell at
// a time. Plain loops of fixed blocks are left scalar here.
typedef uint16_t EightCells __attribute__((vector_size(16)));
typedef uint8_t EightBytes __attribute__((vector_size(8)));

template <bool kBinary> inline void narrowEight(const Cell *from, char *to) {
  EightCells cells;
  std::memcpy(&cells, from, sizeof cells);
  if constexpr (!kBinary)
    cells -= reinterpret_cast<EightCells>(cells == 13) & 3; // 13 - 3
  const EightBytes bytes = __builtin_convertvector(cells, EightBytes);
  std::memcpy(to, &bytes, sizeof bytes);
}

template <bool kBinary> inline void narrowSixteen(const Cell *from, char *to) {
  narrowEight<kBinary>(from, to);
  narrowEight<kBinary>(from + 8, to + 8);
}

template <bool kBinary>
void narrowCells(const Cell *__restrict from, int32_t n, char *__restrict to) {
  constexpr int32_t kBlock = 16;
  int32_t i = 0;
  if constexpr (std::endian::native == std::endian::little)
    for (; n - i >= kBlock; i += kBlock)
      narrowSixteen<kBinary>(from + i, to + i);
  for (; i < n; ++i)
    to[i] = static_cast<char>(outputCellOf(from[i], kBinary));
}

// The output filter's area is full: hand it over and start again.
void handFullAreaToFilter(EngineState &s) {
  std::vector<char> copy(s.outputArea, s.outputArea + s.outputCount);
  callOutputFilter(s, copy);
}

} // namespace

void passOldestCellsToArea(EngineState &s, int32_t n) {
  char *area = s.outputArea + s.outputCount;
  const bool binary = s.binary;
  CellRing::Cursor ring = s.backBuffer.cursor();
  ring.takeOldest(n, [&](const Cell *cells, int32_t k) {
    if (binary)
      narrowCells<true>(cells, k, area);
    else
      narrowCells<false>(cells, k, area);
    area += k;
  });
  s.backBuffer.commit(ring);
  s.outputCount += n;
}

void appendCellsToRing(EngineState &s, const Cell *cells, int32_t n) {
  CellRing::Cursor ring = s.backBuffer.cursor();
  ring.putNewest(cells, n);
  s.backBuffer.commit(ring);
}

void passOldestCell(EngineState &s, Cell cell) {
  if (s.doublebyte)
    passOn(s, cell);
  else
    writeOutputByte(s, static_cast<uint8_t>(cell));
}

void warnIfBelowDoublebyteMinimums(const EngineState &s, Cell high, Cell low) {
  if (high < s.leadMinimum || (high == s.leadMinimum && low < s.trailMinimum))
    report(Message::DoublebyteOutputMismatch);
}

void passOn(EngineState &s, Cell cell) {
  const int16_t value = static_cast<int16_t>(cell);
  const bool twoBytes = s.doublebyte && ((value < -255 || value > 255) ||
                                         (s.leadMinimum == 0 && s.trailMinimum == 0));
  if (!twoBytes) {
    writeOutputByte(s, static_cast<uint8_t>(cell));
    return;
  }
  const uint8_t high = static_cast<uint8_t>(cell >> 8);
  const uint8_t low = static_cast<uint8_t>(cell);
  writeOutputByte(s, high);
  warnIfBelowDoublebyteMinimums(s, high, low);
  if (s.outputCount >= s.outputCapacity && s.auxWriteCount == 0 && !s.hasPendingSecondByte) {
    s.hasPendingSecondByte = true;
    s.pendingSecondByte = low;
    return;
  }
  writeOutputByte(s, low);
}

void writeOutputByte(EngineState &s, uint8_t byte) {
  if (s.outputFull || !s.outputArea || s.outputCount >= s.outputCapacity) {
    s.outputFull = true;
    appendToAux(s, byte);
    return;
  }
  s.outputArea[s.outputCount++] = static_cast<char>(byte);
  if (s.outputCount < s.outputCapacity)
    return;
  if (outputGoesToFilter(s))
    handFullAreaToFilter(s);
  else
    s.outputFull = true;
}

void passHeldOutput(EngineState &s) {
  if (s.hasPendingSecondByte) {
    s.hasPendingSecondByte = false;
    writeOutputByte(s, s.pendingSecondByte);
  }
  if (!s.auxPending)
    return;
  while (s.auxReadCount < s.auxWriteCount && !s.outputFull)
    writeOutputByte(s, s.auxOutput[static_cast<size_t>(s.auxReadCount++)]);
  if (s.auxReadCount >= s.auxWriteCount) {
    s.auxPending = false;
    s.auxReadCount = s.auxWriteCount = 0;
  }
}

void holdAreaOutput(EngineState &s) {
  if (!s.outputArea || outputGoesToFilter(s) || s.outputCount <= 0)
    return;
  std::vector<uint8_t> held(s.outputArea, s.outputArea + s.outputCount);
  if (s.hasPendingSecondByte)
    held.push_back(s.pendingSecondByte);
  if (s.auxPending)
    held.insert(held.end(), s.auxOutput.begin() + s.auxReadCount,
                s.auxOutput.begin() + s.auxWriteCount);
  s.hasPendingSecondByte = false;
  s.auxWriteCount = static_cast<int32_t>(held.size());
  s.auxReadCount = 0;
  s.auxOutput.swap(held);
  s.auxPending = true;
  s.outputCount = 0;
}

void passMadeOutput(EngineState &s) {
  passHeldOutput(s);
  while (!backBufferEmpty(s) && !s.outputFull)
    flushOldest(s);
}

bool outputLeftOver(const EngineState &s) {
  return !backBufferEmpty(s) || s.hasPendingSecondByte || s.auxPending;
}

bool outputGoesToFilter(const EngineState &s) {
  return s.outputFilter && s.outputFilterBuffer && s.outputArea == s.outputFilterBuffer.get();
}

int32_t callOutputFilter(EngineState &s, std::vector<char> &bytes) {
  const TableHandle handle = activeHandle();
  // The filter may call any exported function, for this handle too, so
  // nothing of the state is trusted to stay as it was across the call (a
  // filter may even have removed itself).
  if (!s.outputFilter)
    return 0;
  const int32_t result =
      s.outputFilter(bytes.data(), static_cast<int32_t>(bytes.size()), &s.outputFilterData);
  makeCurrent(&s, handle);
  // The area has been handed over: collecting starts again at its start,
  // whatever a call from inside the filter did to the output area.
  s.outputArea = s.outputFilterBuffer.get();
  s.outputCapacity = s.outputArea ? kFilterBufferSize : 0;
  s.outputCount = 0;
  s.outputFull = false;
  return result;
}

} // namespace vel
