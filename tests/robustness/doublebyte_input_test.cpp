// Double-byte input that ends at the wrong moment: a lead byte as the very
// last byte of the input, as the last byte of every pushed piece, before a
// line end or a NUL in text mode; and double-byte output cells split by a
// one-byte output buffer. Every way of calling must give the same bytes.
#include <gtest/gtest.h>

#include "hostile_run.h"

namespace vel::test {
namespace {

struct DoublebyteCase {
  const char *name;
  const char *table;
  std::string input;
  std::string output;
};

void PrintTo(const DoublebyteCase &c, std::ostream *os) { *os << c.name; }

class DoublebyteEnds : public ::testing::TestWithParam<DoublebyteCase> {};

// Lead bytes from 0x81, second bytes from 0x40: 82 A0 is one character.
const char kPairs[] = "begin > doublebyte(x81,x40)\n'\x82\xA0' > 'W'\n'a' > '\x83\xB0'\n";

const DoublebyteCase kCases[] = {
    {"a lead byte as the last byte of the input", kPairs, "x\x82\xA0y\x82", "xWy\x82"},
    {"only a lead byte", kPairs, "\x82", "\x82"},
    {"a lead byte before a line end", kPairs, "\x82\ny", "\x82\ny"},
    {"a lead byte before CR LF", kPairs, "\x82\r\n\x82\xA0", "\x82\nW"},
    {"a lead byte before a NUL at the end", kPairs, std::string("\x82\0", 2), "\x82"},
    {"a lead byte before a byte below the second-byte minimum", kPairs, "\x82 \x82\xA0", "\x82 W"},
    {"two lead bytes at the end", kPairs, "\x82\x82", "\x82\x82"},
    {"a double-byte output cell", kPairs, "aa", "\x83\xB0\x83\xB0"},
    // Without minimums every pair is packed and every cell leaves as two bytes.
    {"every pair packed, odd length", "begin > doublebyte\n'ab' > 'c'\n", "ababa",
     std::string("\0c\0c\0a", 6)},
    // binary gives way to doublebyte, so CR LF is read as a line end.
    {"binary dropped for doublebyte", "begin > binary doublebyte(x81,x40)\n'\x82\xA0' > 'W'\n",
     "\x82\r\n\x82", "\x82\n\x82"},
};

TEST_P(DoublebyteEnds, GiveTheSameBytesInEveryWay) {
  const DoublebyteCase &c = GetParam();
  HostileTable table(c.table);
  ASSERT_NE(table.handle(), nullptr) << c.table;
  // Pieces of one byte end every piece with a lead byte; an output area of
  // one byte splits every double-byte output cell.
  for (int32_t piece : {1, 2, 1024})
    for (int32_t area : {1, 1024})
      EXPECT_EQ(runAllWays(table, c.input, piece, area), c.output)
          << "pieces of " << piece << ", output area of " << area;
}

INSTANTIATE_TEST_SUITE_P(Hostile, DoublebyteEnds, ::testing::ValuesIn(kCases));

// A long input of lead bytes only: none finds its second byte.
TEST(DoublebyteInput, OnlyLeadBytes) {
  HostileTable table(kPairs);
  ASSERT_NE(table.handle(), nullptr);
  const std::string input(5000, '\x82');
  EXPECT_EQ(runAllWays(table, input, 7, 5), input);
}

} // namespace
} // namespace vel::test
