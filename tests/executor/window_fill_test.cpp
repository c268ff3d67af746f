// Filling the input window: fresh cells up to the fill limit, and in UTF-8
// mode the character whose lead cell is read before the limit completed
// past it, wherever the character, the bytes text mode drops and the end
// of the input piece fall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "executor/input.h"
#include "instructions/code_reader.h"
#include "interface/table_handle.h"

namespace vel {
namespace {

using namespace std::string_literals;

struct Fill {
  std::vector<Cell> cells;
  int32_t consumed = 0;
  bool needInput = false;

  bool operator==(const Fill &) const = default;
};

// One cell at a time, the way the window's fill is defined.
Fill filledOneByOne(const std::string &bytes, bool binary) {
  Fill fill;
  const auto next = [&](Cell &cell) {
    while (fill.consumed < static_cast<int32_t>(bytes.size())) {
      const auto b = static_cast<uint8_t>(bytes[static_cast<size_t>(fill.consumed++)]);
      if (!binary && (b == 0 || b == 13))
        continue;
      cell = binary || b != 10 ? b : 13;
      return true;
    }
    fill.needInput = true;
    return false;
  };
  const size_t fresh = kWindowFillLimit - kWindowStart;
  Cell cell = 0;
  while (fill.cells.size() < fresh && next(cell)) {
    fill.cells.push_back(cell);
    if ((cell & 0xC0) != 0xC0)
      continue;
    for (int n = continuationCount(cell); n > 0 && next(cell); --n)
      fill.cells.push_back(cell);
  }
  return fill;
}

Fill filledByTheEngine(const std::string &bytes, bool binary) {
  VelTable table;
  EngineState &s = table.state;
  ensureRunBuffers(s);
  s.utf8 = true;
  s.binary = binary;
  s.inputSource = bytes.data();
  s.inputLength = static_cast<int32_t>(bytes.size());
  refillWindow(s);
  Fill fill;
  fill.cells.assign(s.inputWindow.begin() + kWindowStart, s.inputWindow.begin() + s.inputEnd);
  fill.consumed = s.inputConsumed;
  fill.needInput = s.needInput;
  return fill;
}

TEST(WindowFill, CompletesTheCharacterAtTheLimitWhereverThePieceEnds) {
  const std::string characters[] = {"\xC3\xA9",         "\xE2\x82\xAC",
                                    "\xF0\x9F\x98\x80", "\xFC\x81\x82\x83\x84\x85",
                                    "\xC3\r\xA9",       "\xE2\0\x82\0\xAC"s};
  for (const bool binary : {false, true}) {
    for (const std::string &character : characters) {
      for (size_t before = 480; before <= 500; ++before) {
        // After the character, bytes to drop, or only letters (each byte
        // a cell, and a block of sixteen of them).
        for (const std::string &after :
             {"\n\r" + character + "xyz", "xyz" + character + "abcdefghijklmnopq"}) {
          const std::string text = std::string(before, 'a') + character + after;
          for (size_t piece = before - 2; piece <= text.size(); ++piece) {
            SCOPED_TRACE("binary " + std::to_string(binary) + ", " + std::to_string(before) +
                         " cells before, piece " + std::to_string(piece) + ", then " + after);
            const std::string bytes = text.substr(0, piece);
            EXPECT_EQ(filledByTheEngine(bytes, binary), filledOneByOne(bytes, binary));
          }
        }
      }
    }
  }
}

} // namespace
} // namespace vel
