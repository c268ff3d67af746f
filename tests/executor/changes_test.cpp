// Tables run end to end through VelProcessBuffer: matching, search-side
// commands, the replacement commands, stores, groups and the begin
// section. Each case is a table text, an input and the expected output.
#include <gtest/gtest.h>

#include "run_support.h"

namespace vel::test {
namespace {

using Case = TableCase;

// Holds no state of its own: each row of the four arrays below becomes one test, in which the
// row's table text is loaded, its input is run through that table once and the result is compared
// with the row's expected output. Because the table is loaded anew for each row, the stores one
// case fills and the groups it switches can't reach the next, so rows may be reordered or removed
// freely.
class Changes : public ::testing::TestWithParam<Case> {};

TEST_P(Changes, GiveTheExpectedOutput) {
  const Case &c = GetParam();
  // A local object, so the table lives exactly as long as this one test and is still loaded while
  // processOnce uses it.
  LoadedTable table(c.table);
  // A fatal check: if the table text does not load, the test returns here and processOnce never
  // gets a null handle.
  ASSERT_NE(table.handle(), nullptr);
  // The table text is added to the failure message because the test's own name carries only the
  // row's index.
  EXPECT_EQ(processOnce(table, c.input), c.output) << c.table;
}

// Each row gives a description, the table, the input and the expected output. Rows with a byte 0
// build a std::string with an explicit length, since a plain literal would end at that byte. Over
// "abcd" the sorted table takes 'abc' and leaves d, giving "Yd", while the unsorted one takes 'ab'
// first and gives "Xcd". In a run of prec the last one written tests the nearest cell: prec(x)
// prec(y) 'z' matches in "xyz" but not in "yxz". In the double-byte row, x82 xA0 is one cell, but
// x20 lies below x40, so the second x82 stands alone and becomes L.
const Case kMatching[] = {
    {"unmatched input passes unchanged", "'a' > 'b'\n", "xyz", "xyz"},
    {"longer search wins when sorted", "'ab' > 'X'\n'abc' > 'Y'\n", "abcd", "Yd"},
    {"unsorted: first written wins", "begin > unsorted\n'ab' > 'X'\n'abc' > 'Y'\n", "abcd", "Xcd"},
    {"equal lengths: command-led written first wins",
     "begin > store(v) 'a' endstore\nany(v) > 'C'\n'a' > 'L'\n", "a", "C"},
    {"equal lengths: character-led written first wins",
     "begin > store(v) 'a' endstore\n'a' > 'L'\nany(v) > 'C'\n", "a", "L"},
    {"caseless folds only the first cell", "begin > caseless\n'apple' > 'pear'\n",
     "Apple APPLE apple", "Pear APPLE pear"},
    {"text mode reads CR LF as one line end", "nl > '|'\n", "a\r\nb\nc\r\n", "a|b|c|"},
    {"text mode drops byte 0", "'b' > 'B'\n", std::string("a\0b", 3), "aB"},
    {"binary mode passes every byte unchanged", "begin > binary\n'b' > 'B'\n",
     std::string("a\r\n\0b", 5), std::string("a\r\n\0B", 5)},
    {"a double-byte pair is one cell, a low second byte is not",
     "begin > doublebyte(x81,x40)\n0x82a0 > 'P'\n0x82 > 'L'\n", "\x82\xA0\x82\x20", "PL "},
    {"endfile matches only at the end", "'x' endfile > 'E'\n", "xax", "xaE"},
    {"endfile alone matches at the end", "endfile > 'END' endfile\n", "ab", "abEND"},
    {"cont matches a store's text", "begin > store(k) 'ab' endstore\ncont(k) > 'K'\n", "xabab",
     "xKK"},
    {"cont longer than the rest does not match", "begin > store(k) 'abc' endstore\ncont(k) > 'K'\n",
     "xab", "xab"},
    {"any consumes one cell of the store", "begin > store(v) 'aeiou' endstore\nany(v) > '*'\n",
     "banana", "b*n*n*"},
    {"fol looks ahead without consuming", "begin > store(v) 'aeiou' endstore\n'n' fol(v) > 'N'\n",
     "banana nn", "baNaNa nn"},
    {"a run of fol tests successive cells",
     "begin > store(v) 'aeiou' endstore\n'x' fol(v) fol(v) > 'X'\n", "xaa xab", "Xaa xab"},
    {"prec at the very start is false", "begin > store(v) 'a' endstore\nprec(v) 'b' > 'B'\n",
     "b ab", "b aB"},
    {"a run of prec tests back from the nearest",
     "begin > store(x) 'x' store(y) 'y' endstore\nprec(x) prec(y) 'z' > 'Z'\n", "xyz yxz",
     "xyZ yxz"},
    {"wd treats nothing before as a space", "begin > store(s) ' a' endstore\nwd(s) 'a' > 'A'\n",
     "a ba a", "A ba A"},
    {"prec sees the store being stored into",
     "begin > store(v) 'q' endstore\n'q' > store(t) 'q'\nprec(v) 'u' > 'U' endstore out(t)\n", "qu",
     "qU"},
};
// No name generator is passed, so googletest names the tests by index, as in
// Matching/Changes.GiveTheExpectedOutput/0. A row inserted in the middle renumbers those after it,
// which matters to anyone filtering by name.
INSTANTIATE_TEST_SUITE_P(Matching, Changes, ::testing::ValuesIn(kMatching));

// In UTF-8 mode the store tests and moves work on whole characters; the u
// forms do so in any mode. "é" is two cells, "€" three.
const Case kCharacters[] = {
    {"any matches a whole character", "begin > utf8 store(v) 'é€' endstore\nany(v) > '<' dup '>'\n",
     "aé€e", "a<é><€>e"},
    {"anyu works on characters without UTF-8 mode",
     "begin > store(v) '€' endstore\nanyu(v) > 'E'\n", "x€\xE2\x82y", "xE\xE2\x82y"},
    {"any in cells without UTF-8 mode", "begin > store(v) '€' endstore\nany(v) > '.'\n", "€",
     "..."},
    {"fol tests the next character", "begin > utf8 store(v) 'é' endstore\n'x' fol(v) > 'X'\n",
     "xé x\xC3", "Xé x\xC3"},
    {"a run of fol steps over characters",
     "begin > utf8 store(v) 'é€' endstore\n'x' fol(v) fol(v) > 'X'\n", "xé€ xée", "Xé€ xée"},
    {"prec finds the character that ends the output",
     "begin > utf8 store(v) '€' endstore\n'!' > '€'\nprec(v) 'a' > 'A'\n", "!a a", "€A a"},
    {"precu without UTF-8 mode", "begin > store(v) 'é' endstore\nprecu(v) 'a' > 'A'\n",
     "éa \xA9"
     "a",
     "éA \xA9"
     "a"},
    {"wd tests the characters on both sides",
     "begin > utf8 store(v) 'éx ' endstore\nwd(v) 'x' > 'X'\n", "éx ax x", "éX ax X"},
    {"fwd and omit move characters in UTF-8 mode", "begin > utf8\n'<' > fwd(1) '|' omit(1)\n",
     "<é€>", "é|>"},
    {"backu moves a whole character back", "'a' > '€' backu(1)\n'€' > 'E'\n", "a", "E"},
    {"a character cut short by the end of input",
     "begin > utf8 store(v) '€' endstore\nany(v) > 'E'\n'!' > fwdu(2)\n", "!\xE2\x82", "\xE2\x82"},
    {"a store that changes changes what can begin a match",
     "begin > store(v) 'a' endstore\nany(v) > 'X'\n'b' > store(v) 'c' endstore\n", "acbac", "XcaX"},
    {"caseless membership folds letters", "begin > caseless store(v) 'AB' endstore\nany(v) > '*'\n",
     "abcAB", "**c**"},
};
// The precu row splits its literals after \xA9 because a hex escape takes in every hex digit that
// follows, and the letter a is one. In that row a lone \xA9, the second byte of é, must not count
// as the character, so the second a stays small.
INSTANTIATE_TEST_SUITE_P(Characters, Changes, ::testing::ValuesIn(kCharacters));

// Several rows depend on the order of the words in a replacement. In the repeat row, n goes 1, 2,
// 3 and x is written before each test, so the loop ends with "xxx". In the 'b' endfile row, dup
// brings back the end as well as b, yet '!' is still written, giving "Ab!". In the back after
// endfile row, the end counts as one step and y as the other, so back(2) makes y input again for
// group main.
const Case kReplacements[] = {
    {"if false takes else", "'a' > if(s) 'x' else 'y' endif\n", "a", "y"},
    {"if true takes the branch", "begin > set(s)\n'a' > if(s) 'x' else 'y' endif\n", "a", "x"},
    {"a false block and its else are passed over together",
     "'a' > if(a) begin if(b) 'x' endif end else 'y' endif\n", "a", "y"},
    {"repeat goes back to begin", "'a' > begin 'x' incr(n) ifneq(n) '3' repeat endif\n", "a",
     "xxx"},
    {"next runs the following replacement", "'a' > 'A' next\n'b' > 'B'\n", "ab", "ABB"},
    {"next in the last change ends it", "'a' > 'A' next\n", "a", "A"},
    {"do calls a define", "'a' > 'x' do(d) 'z'\ndefine(d) > 'y'\n", "a", "xyz"},
    {"defines return through several levels",
     "'a' > do(one) '3'\ndefine(one) > '1' do(two)\n"
     "define(two) > '2'\n",
     "a", "123"},
    {"endfile ends processing after the rest of its replacement", "'a' > endfile 'z'\n", "abc",
     "z"},
    {"dup outputs the match", "'ab' > dup dup\n", "xab", "xabab"},
    {"dup of an endfile match ends processing", "'b' endfile > dup '!'\n'a' > 'A'\n", "ab", "Ab!"},
    {"write outputs nothing", "'a' > write 'abc'\n", "a", ""},
    {"store then out", "'a' > store(a) 'xyz' endstore out(a)\n", "a", "xyz"},
    {"append keeps the contents",
     "'a' > store(a) 'xyz' endstore\n'b' > append(a) 'q' endstore out(a)\n", "ab", "xyzq"},
    {"outs copies into the active store",
     "'a' > store(a) 'xy' store(b) outs(a) outs(a) endstore out(b)\n", "a", "xyxy"},
    {"out ends storing", "'a' > store(a) 'x' store(b) out(a) 'y'\n", "a", "xy"},
    {"store of two names empties both",
     "'a' > store(a) 'x' store(a,b) 'y' endstore out(a) out(b)\n", "a", "y"},
    {"back makes output input again", "'a' > 'bc' back(2)\n'bc' > 'X'\n", "a", "X"},
    {"fwd moves input on unchanged", "'a' > fwd(2)\n'b' > 'B'\n", "abbb", "bbB"},
    {"omit drops input", "'a' > omit(2) '-'\n", "axyz", "-z"},
    {"fwd past the end ends processing and drops the rest", "'a' > fwd(5) 'never'\n", "abc", "bc"},
    {"back after endfile steps over the end",
     "'z' > 'y' endfile back(2) use(main)\n"
     "group(main)\n'y' > 'Y'\n",
     "z", "Y"},
    {"high cells of nl compile as line ends", "'a' > 'x' nl 'y'\n", "a", "x\ny"},
    {"capitalisation carries to the replacement", "begin > caseless\n'q' > 'kw'\n", "Qq", "Kwkw"},
};
INSTANTIATE_TEST_SUITE_P(Replacements, Changes, ::testing::ValuesIn(kReplacements));

// Both groups hold a change for x in most rows, so the output shows which group was searched
// first. After use(a, b) incl(a) the order is b, a and x gives B; had incl left a where it was,
// the result would be A. In the excl row, the changes written before any header are addressed as
// group 1, and the switch takes effect from the next match: "xsx" gives 1, then nothing for s,
// then 2.
const Case kGroups[] = {
    {"use makes exactly the named groups active, in order",
     "begin > use(b, a)\ngroup(a)\n'x' > 'A'\ngroup(b)\n'x' > 'B'\n'y' > 'b'\n", "xy", "Bb"},
    {"incl moves an active group to the end",
     "begin > use(a, b) incl(a)\ngroup(a)\n'x' > 'A'\ngroup(b)\n'x' > 'B'\n", "x", "B"},
    {"excl then incl in one replacement is accepted",
     "'s' > excl(1) incl(two)\n'x' > '1'\ngroup(two)\n'x' > '2'\n", "xsx", "12"},
    {"changes all after headers start in the first group written",
     "group(main)\n'a' > 'b'\ngroup(other)\n'a' > 'c'\n", "a", "b"},
    {"an empty table copies its input", "", "abc", "abc"},
};
// A row added to one of the arrays runs without further edits, but a new array needs its own
// instantiation with a prefix not yet used for this fixture.
INSTANTIATE_TEST_SUITE_P(Groups, Changes, ::testing::ValuesIn(kGroups));

} // namespace
} // namespace vel::test
