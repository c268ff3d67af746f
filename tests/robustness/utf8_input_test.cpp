// Invalid and truncated UTF-8 in UTF-8 mode: lone continuation bytes, lead
// bytes without their continuations (also at the very end of the input and
// at the end of every pushed piece), and lead bytes that announce five
// continuations. The character tests and moves must never read outside the
// input or a store, unmatched bytes pass on unchanged, and every way of
// calling gives the same bytes.
#include <gtest/gtest.h>

#include <optional>

#include "hostile_run.h"

namespace vel::test {
namespace {

struct Utf8Case {
  const char *name;
  const char *table;
  std::string input;
  std::optional<std::string> output; // none: only the ways must agree
};

void PrintTo(const Utf8Case &c, std::ostream *os) { *os << c.name; }

class InvalidUtf8 : public ::testing::TestWithParam<Utf8Case> {};

// "é" is C3 A9, "€" E2 82 AC.
const char kMarkVowels[] = "begin > utf8 store(v) 'é€' endstore\nany(v) > '<' dup '>'\n";

const Utf8Case kCases[] = {
    {"lone continuation bytes pass unchanged", kMarkVowels, "\x80\xBF\xA9é", "\x80\xBF\xA9<é>"},
    {"a lead without its continuation at the end", kMarkVowels, "é\xC3", std::nullopt},
    {"a three-byte character cut after two bytes", kMarkVowels, "€\xE2\x82", std::nullopt},
    {"a lead followed by a plain letter", kMarkVowels,
     "\xC3"
     "a€",
     "\xC3"
     "a<€>"},
    {"leads announcing five continuations", "begin > utf8\n'a' > 'A'\n",
     "\xFC\x80\xFF"
     "abc",
     "\xFC\x80\xFF"
     "Abc"},
    {"fol does not complete a cut character",
     "begin > utf8 store(v) 'é' endstore\n'x' fol(v) > 'X'\n", "x\xC3 xé", "x\xC3 Xé"},
    {"folu on a character cut by the end", "begin > store(v) '€' endstore\n'x' folu(v) > 'X'\n",
     "x€x\xE2\x82", std::nullopt},
    {"prec over output that is only continuation bytes",
     "begin > utf8 store(v) '€' endstore\n'!' > '\xAC\xAC'\nprec(v) 'a' > 'A'\n", "!a",
     "\xAC\xAC"
     "a"},
    {"wd after a cut character", "begin > utf8 store(s) ' é' endstore\nwd(s) 'é' > 'E'\n",
     "\xC3 é\xC3é", std::nullopt},
    {"anyu on a cut character in the store itself",
     "begin > store(v) '\xE2\x82' endstore\nanyu(v) > '*'\n", "€\xE2\x82", std::nullopt},
    {"cont of a store holding a cut character",
     "begin > utf8 store(k) 'a\xC3' endstore\ncont(k) > 'K'\n", "a\xC3 a\xC3\xA9", "K K\xA9"},
    {"backu over continuation bytes only", "'!' > '\x80\x80' backu(1)\n", "!", "\x80\x80"},
    {"fwdu across a cut character at the end", "'x' > fwdu(1) 'Y'\n", "x\xE2\x82", "\xE2\x82Y"},
    {"omitu runs out inside a cut character", "'x' > omitu(2) 'Z'\n", "x\xC3", ""},
    {"fwd in UTF-8 mode stops at the end", "begin > utf8\n'x' > fwd(3) '|'\n", "x\xF0\x9F",
     "\xF0\x9F"},
};

TEST_P(InvalidUtf8, PassesUnchangedWhereNothingMatches) {
  const Utf8Case &c = GetParam();
  HostileTable table(c.table);
  ASSERT_NE(table.handle(), nullptr) << c.table;
  // Pieces of one and two bytes put a lead byte at the end of many pieces.
  const std::string whole = runAllWays(table, c.input);
  if (c.output) {
    EXPECT_EQ(whole, *c.output);
  }
  for (int32_t piece : {1, 2})
    EXPECT_EQ(runAllWays(table, c.input, piece, 3), whole) << "pieces of " << piece;
}

INSTANTIATE_TEST_SUITE_P(Hostile, InvalidUtf8, ::testing::ValuesIn(kCases));

// UTF-8 mode set by the host rather than the table works on the same rules.
TEST(InvalidUtf8Mode, SetByTheHostActsAsTheBeginSectionWould) {
  HostileTable table("begin > store(v) 'é' endstore\nany(v) > 'e'\n");
  ASSERT_NE(table.handle(), nullptr);
  ASSERT_EQ(VelSetUTF8Encoding(table, 1), 0);
  EXPECT_EQ(runAllWays(table, "é\xC3\xA9x\xA9", 1), "eex\xA9");
}

// A long run of bytes that all look like leads: each waits for
// continuations that never come.
TEST(InvalidUtf8Mode, ManyLeadBytesInARow) {
  HostileTable table("begin > utf8 store(v) 'é' endstore\nany(v) > 'e'\n'a' > 'A'\n");
  ASSERT_NE(table.handle(), nullptr);
  std::string input;
  for (int i = 0; i < 3000; ++i)
    input += static_cast<char>(0xC0 + i % 64);
  input += "aé";
  EXPECT_EQ(runAllWays(table, input, 7), input.substr(0, 3000) + "Ae");
  EXPECT_TRUE(reported().empty());
}

} // namespace
} // namespace vel::test
