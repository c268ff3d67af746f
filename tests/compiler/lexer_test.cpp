// Reading table source: lines and their limits, tokens and comments, every
// number notation, the flush of literals in doublebyte mode and the check of
// arithmetic operands.
#include <gtest/gtest.h>

#include "compile_fixture.h"

namespace vel::test {
namespace {

struct CodeCase {
  std::string table;
  std::string code; // the code lines of the dump
};

void expectCode(const std::vector<CodeCase> &cases) {
  for (const CodeCase &c : cases) {
    LoadedTable t(c.table);
    ASSERT_GE(t.result, 0) << c.table << "\n" << (t.errors.empty() ? "" : t.errors[0].text);
    EXPECT_EQ(t.code(), c.code) << c.table;
  }
}

std::vector<CompileErrorRecord> errorsOf(const std::string &table) {
  LoadedTable t(table);
  EXPECT_EQ(t.result, t.errors.empty() ? 0 : -2) << table;
  return t.errors;
}

TEST(LineReading, LineEndsQuotesAndTabs) {
  expectCode({
      {"'a' > 'b'", "'a' > 'b'\nend\n"}, // the last line needs no line feed
      {"'a' > 'b'\r\n'c' > 'd'\r\n", "'a' > 'b'\n'c' > 'd'\nend\n"},
      {"'a' > 'b'\f'c' > 'd'", "'a' > 'b'\n'c' > 'd'\nend\n"},
      {"'a' > 'b'\x1A'c' > 'd'", "'a' > 'b'\n'c' > 'd'\nend\n"},
      {"'a'\t>\t'b'\t\t", "'a' > 'b'\nend\n"},
      {"'a' > '\t'", "'a' > tab\n"
                     "end\n"},
      {"'a' > \"x\ty\"", "'a' > 'x' tab 'y'\nend\n"},
      {"'a>b' 'c' > '>'", "'a>bc' > '>'\nend\n"},
      {"\"'\" > '\"'", "x27 > '\"'\nend\n"},
      // A line without a wedge continues the replacement before it.
      {"'a' > 'b'\n'c'", "'a' > 'bc'\nend\n"},
  });
}

TEST(LineReading, TrailingLineFeedMakesNoExtraLine) {
  struct Case {
    std::string table;
    size_t lines;
  } cases[] = {{"'a' > 'b'", 1}, {"'a' > 'b'\n", 1}, {"'a' > 'b'\n\n", 2}, {"", 0}, {"\n", 1}};
  for (const Case &c : cases) {
    LoadedTable t(c.table);
    EXPECT_EQ(t.state().lineTable.size(), c.lines + 1) << c.table;
  }
}

TEST(LineReading, LongLinesAreCutAt500Characters) {
  const std::string fits = "'a' > '" + std::string(492, 'y') + "'"; // exactly 500
  {
    LoadedTable t(fits + "\n");
    EXPECT_EQ(t.result, 0);
  }
  {
    // The 501st character is lost.
    LoadedTable t(fits + "z\n'b' > 'c'\n");
    EXPECT_EQ(t.errors, (std::vector<CompileErrorRecord>{{"Line too long, end cut off", 1, 500}}));
    EXPECT_EQ(t.result, -2);
  }
  {
    // The rest of a 610-character line, which would be errors, is skipped
    // to its line end, and the next line keeps its number.
    LoadedTable t(fits + std::string(10, 'z') + " bogus " + std::string(93, 'q') +
                      "\n'b' > 'c' bogus\n",
                  true);
    EXPECT_EQ(t.errors, (std::vector<CompileErrorRecord>{{"Line too long, end cut off", 1, 500},
                                                         {"Unrecognized keyword", 2, 10}}));
  }
  {
    // The tail of a 509-character comment is no code.
    LoadedTable t("c " + std::string(507, 'x') + "\n'b' > 'c'\n", true);
    EXPECT_EQ(t.errors, (std::vector<CompileErrorRecord>{{"Line too long, end cut off", 1, 500}}));
  }
}

TEST(LineReading, QuotesNeverSpanLines) {
  EXPECT_EQ(errorsOf("'a' > 'b\n'c' > 'd'\n"),
            (std::vector<CompileErrorRecord>{{"Unmatched quote", 1, 8}}));
  // A tab inside an unclosed quote stays a tab, so it is kept at the end.
  EXPECT_EQ(errorsOf("'a' > \"b\t\n"),
            (std::vector<CompileErrorRecord>{{"Unmatched quote", 1, 8}}));
}

TEST(Tokens, CommentsAndWords) {
  expectCode({
      {"'a' > 'b' c comment > 'x'", "'a' > 'b'\nend\n"},
      {"'a' > 'b' C", "'a' > 'b'\nend\n"},
      {"c> 'x'\n'a' > 'b'", "'a' > 'b'\nend\n"}, // a comment starts no change
      {"'a' > 'c' cont(x)", "'a' > 'c' cont(x)\nend\n"},
      {"'a' > store(a, b) store(c,d)", "'a' > store(a) store(b) store(c) store(d)\nend\n"},
      {"'a' > out(a)nl", "'a' > out(a)\nend\n"},
      {"'a' > STORE(a) Store(a) nl NL Tab", "'a' > store(a) store(a) nl nl tab\nend\n"},
      // A name may hold a wedge; the line still starts a change.
      {"'x' > store(a>b) 'y'", "'x' > store(a>b) 'y'\nend\n"},
      {"store(a>b) 'y'", "store(a>b) 'y'\nend\n"},
  });
  EXPECT_EQ(errorsOf("(x) 'a' > 'b'\n'c' > (y\n"),
            (std::vector<CompileErrorRecord>{
                {"Parenthesized parameter(s) must be adjacent to a keyword", 1, 0},
                {"Parenthesized parameter(s) must be adjacent to a keyword", 2, 6}}));
}

TEST(Numbers, EveryNotation) {
  struct Case {
    const char *literal;
    const char *bytes; // the replacement as the dump shows it
  } cases[] = {
      {"d65", "'A'"},
      {"D65", "'A'"},
      {"0d65", "'A'"},
      {"0D65", "'A'"},
      {"101", "'A'"},
      {"0101", "'A'"},
      {"x41", "'A'"},
      {"X41", "'A'"},
      {"0x41", "'A'"},
      {"u41", "'A'"},
      {"0U41", "'A'"},
      {"0", "x00"},
      {"377", "xFF"},
      {"d255", "xFF"},
      {"x414243", "'ABC'"},
      {"x41424", "x04 x14 '$'"},
      {"x7", "x07"},
      {"x6f", "'o'"},
      {"X6F", "'o'"},
      {"7", "x07"},
      {"75", "'='"},
      {"u7F", "x7F"},
      {"u80", "xC2 x80"},
      {"u7FF", "xDF xBF"},
      {"u800", "xE0 xA0 x80"},
      {"u20AC", "xE2 x82 xAC"},
      {"u10000", "xF0 x90 x80 x80"},
      {"u200000", "xF8 x88 x80 x80 x80"},
      {"u4000000", "xFC x84 x80 x80 x80 x80"},
      {"u7FFFFFFF", "xFD xBF xBF xBF xBF xBF"},
      {"u100000041", "'A'"}, // only the last 32 bits count
      {"'' 'q'", "'q'"},     // an empty string adds nothing
  };
  for (const Case &c : cases) {
    LoadedTable t(std::string("'a' > ") + c.literal);
    ASSERT_EQ(t.result, 0) << c.literal;
    EXPECT_EQ(t.code(), std::string("'a' > ") + c.bytes + "\nend\n") << c.literal;
  }
}

TEST(Numbers, Errors) {
  struct Case {
    const char *literal;
    const char *error;
  } cases[] = {
      {"d256", "Decimal number too big, must be less than 256"},
      {"0d1000", "Decimal number too big, must be less than 256"},
      {"d2a", "Invalid decimal digit"},
      {"400", "Octal number too big, must not exceed 377"},
      {"18", "Invalid octal digit"},
      {"0a", "Invalid octal digit"},
      {"8", "Unrecognized keyword"},
      {"9", "Unrecognized keyword"},
      {"x4g", "Invalid hexadecimal digit"},
      {"0xg1", "Invalid hexadecimal digit"},
      {"u12g", "Invalid UCS4 digit"},
      {"u80000000", "Invalid UCS4 digit"}, // beyond what UTF-8 can hold
      {"xyz", "Unrecognized keyword"},
      {"dx", "Unrecognized keyword"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(errorsOf(std::string("'a' > ") + c.literal),
              (std::vector<CompileErrorRecord>{{c.error, 1, 6}}))
        << c.literal;
}

TEST(Flush, DoublebytePairsOnTheSearchSideOnly) {
  const std::string begin = "begin > doublebyte(201,100)\n";
  expectCode({
      {begin + "'\x81\x41\x41' > '\x81\x41'", "begin > doublebyte(129) doublebyte(64)\n"
                                              "[high-byte prefix](x8141) 'A' > x81 'A'\nend\n"},
      // A lead byte below the lead minimum stands alone.
      {begin + "'\x41\x81' > 'x'", "begin > doublebyte(129) doublebyte(64)\n'A' x81 > 'x'\nend\n"},
      // Without arguments every pair is packed.
      {"begin > doublebyte\n'abc' > 'abc'", "begin > doublebyte(1)\nx6162 'c' > 'abc'\nend\n"},
      // Pairs are packed only from the doublebyte command on.
      {"'ab' > 'x'\n'a' > doublebyte\n'ab' > 'x'",
       "'ab' > 'x'\n'a' > doublebyte(1)\nx6162 > 'x'\nend\n"},
  });
}

TEST(Flush, ArithmeticOperands) {
  struct Case {
    std::string table;
    std::vector<CompileErrorRecord> errors;
  } cases[] = {
      {"'a' > add(x) '-12'", {}},
      {"'a' > add(x) '+7'", {}},
      {"'a' > sub(x) '1999999999'", {}},
      {"'a' > mul(x) cont(y)", {}},
      {"'a' > div(x) read '5'", {}},
      {"'a' > mod(x) '2000000000'\n'b' > 'c'",
       {{"Number too big, must be less than 2,000,000,000", 2, 0}}},
      {"'a' > add(x) '12345678901'\n'b' > 'c'",
       {{"Number too big, must be less than 2,000,000,000", 2, 0}}},
      {"'a' > add(x) '12a'\n'b' > 'c'", {{"Invalid number for arithmetic", 2, 0}}},
      // At the end of the source the check runs on the operand's own line.
      {"'a' > add(x) '-'", {{"Invalid number for arithmetic", 1, 16}}},
      // The operand check runs when the literal is flushed: here by out.
      {"'a' > add(x) '1x' out(x)", {{"Invalid number for arithmetic", 1, 18}}},
      // Without an operand the next literal is the operand, even a search
      // string on the next line.
      {"'a' > add(x)\n'5' > 'b'", {}},
      {"'a' > add(x)\n'q' > 'b'", {{"Invalid number for arithmetic", 2, 4}}},
      {"'a' > add(x) out(y)", {{"Illegal command following arithmetic operator", 1, 13}}},
      {"'a' > add(x) nl", {{"Illegal command following arithmetic operator", 1, 13}}},
  };
  for (const Case &c : cases) {
    LoadedTable t(c.table + "\n");
    EXPECT_EQ(t.errors, c.errors) << c.table;
  }
}

} // namespace
} // namespace vel::test
