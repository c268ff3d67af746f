// Random tables, as text and in byte form, must load or be refused without
// touching memory outside any block (the sanitizer build watches), and what
// loads must have an index that stays inside the code.
#include <gtest/gtest.h>

#include <random>

#include "compile_fixture.h"

namespace vel::test {
namespace {

// Pieces that steer random text into the compiler's deeper paths.
const char *const kPieces[] = {
    "'",        "\"",          ">",
    "(",        ")",           ",",
    " ",        "\n",          "\t",
    "c ",       "begin",       "store(",
    "out(",     "prec(",       "any(",
    "use(",     "group(",      "define(",
    "do(",      "add(",        "cont(",
    "back(",    "doublebyte(", "font",
    "nl",       "x4",          "u20AC",
    "d2",       "0",           "377",
    "a",        "b",           "velcurrentdate",
    "\x81\x41", "1000",        "binary",
    "unsorted", "caseless",    "\xEF\xBB\xBF",
    "\x1A",     "\f",          "if(",
};

std::string randomText(std::mt19937 &rng) {
  std::string text;
  const int pieces = std::uniform_int_distribution<int>(0, 60)(rng);
  for (int i = 0; i < pieces; ++i) {
    if (rng() % 5 == 0)
      text += static_cast<char>(1 + rng() % 255);
    else
      text += kPieces[rng() % std::size(kPieces)];
  }
  return text;
}

std::string randomByteForm(std::mt19937 &rng) {
  std::string text(1, static_cast<char>(0x80 + rng() % 0x6F)); // 0x80-0xEE
  const int length = std::uniform_int_distribution<int>(0, 200)(rng);
  for (int i = 0; i < length; ++i) {
    // Mostly command words, some marks, never NUL (it ends a memory text).
    const uint8_t byte = rng() % 3 ? static_cast<uint8_t>(0x80 + rng() % 0x80)
                                   : static_cast<uint8_t>(1 + rng() % 0x7F);
    text += static_cast<char>(rng() % 8 == 0 ? 0xFE : byte);
  }
  return text;
}

void expectIndexInsideTheCode(const EngineState &s, const std::string &table) {
  const auto changes = static_cast<int32_t>(s.changeList.size());
  ASSERT_LE(s.codeEnd, static_cast<int32_t>(s.code.size()));
  for (int32_t pos : s.changeList)
    ASSERT_TRUE(pos > 0 && pos < s.codeEnd) << table;
  for (int32_t g = 1; g < kGroupSlots; ++g) {
    if (s.groupStart[g] == kNoPosition)
      continue;
    ASSERT_TRUE(s.groupStart[g] <= s.groupEnd[g] && s.groupEnd[g] <= changes) << table;
    ASSERT_TRUE(s.groupCommandStart[g] >= s.groupStart[g] &&
                s.groupCommandStart[g] <= s.groupEnd[g])
        << table;
  }
  for (int32_t d = 0; d < kDefineSlots; ++d)
    ASSERT_TRUE(s.defineTable[d] == kNoPosition ||
                (s.defineTable[d] > 0 && s.defineTable[d] <= s.codeEnd))
        << table;
}

void loadOne(const std::string &table) {
  LoadedTable t(table, true);
  ASSERT_TRUE(t.result == 0 || t.result == 1 || t.result == -2) << t.result;
  if (!t.handle)
    return;
  expectIndexInsideTheCode(t.state(), table);
  EXPECT_FALSE(t.dump().empty());
}

TEST(Fuzz, RandomTextTables) {
  std::mt19937 rng(20261221);
  for (int i = 0; i < 2500; ++i)
    loadOne(randomText(rng));
}

TEST(Fuzz, RandomByteFormTables) {
  std::mt19937 rng(7);
  for (int i = 0; i < 1500; ++i)
    loadOne(randomByteForm(rng));
}

TEST(Fuzz, ByteFormCodeCutOffAfterACommand) {
  // Command words whose parameters would lie past the end of the code.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (byte == 0xEF)
      continue;
    for (const std::string tail : {"", "\xFE", "\xFE\xDE", "\xFE\xE0", "\xFE\xDE\xFE"}) {
      std::string table(1, static_cast<char>(byte));
      loadOne(table + tail);
      loadOne("\xFE" + table + tail);
    }
  }
}

} // namespace
} // namespace vel::test
