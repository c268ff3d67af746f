// Stores used as classes by prec, any, fol and wd are tested through a
// bitmap made from their cells. These tables change a class store during
// the run in every way a run can (replacement text, unmatched input stored
// away, emptying, back while storing, incr, decr, arithmetic, the class
// being the store stored into) and test it right before and after, so a
// bitmap that outlives the contents it was made from shows as wrong output.
#include <gtest/gtest.h>

#include "run_support.h"

namespace vel::test {
namespace {

using Case = TableCase;

class StoreClasses : public ::testing::TestWithParam<Case> {};

TEST_P(StoreClasses, SeeTheStoreAsItIsNow) {
  const Case &c = GetParam();
  LoadedTable table(c.table);
  ASSERT_NE(table.handle(), nullptr);
  // Small pieces and a small output area as well, so that the run is
  // suspended and resumed between the change and the test.
  EXPECT_EQ(processOnce(table, c.input), c.output) << c.table;
  EXPECT_EQ(runTable(table, c.input, CallWay::GetBuffer, 3, 2), c.output) << c.table;
}

const Case kChangedStores[] = {
    {"text a replacement appends",
     "begin > store(v) 'a' endstore\n'=' > append(v) 'b' endstore\nprec(v) 'x' > 'X'\n", "axbx=bx",
     "aXbxbX"},
    {"unmatched input stored away",
     "begin > store(v) 'a' endstore\n'[' > append(v)\n']' > endstore\nprec(v) 'x' > 'X'\n",
     "bx[b]bx", "bxbX"},
    {"the class is the store being stored into",
     "begin > store(v) 'a'\nprec(v) 'x' > 'X'\nendfile > endstore out(v) endfile\n", "bxbx",
     "abXbX"},
    {"emptied by store",
     "begin > store(v) 'a' endstore\n'-' > store(v) endstore\nprec(v) 'x' > 'X'\n", "ax-ax",
     "aXax"},
    {"its last cell moved back by back(1)",
     "begin > store(v) 'ab' endstore\n'#' > append(v) back(1) endstore\nprec(v) 'x' > 'X'\n",
     "bx#x", "bXbx"},
    {"incr", "begin > store(v) '1' endstore\n'+' > incr(v)\nprec(v) 'x' > 'X'\n", "1x2x+1x2x",
     "1X2x1x2X"},
    {"decr", "begin > store(v) '2' endstore\n'-' > decr(v)\nprec(v) 'x' > 'X'\n", "1x2x-1x2x",
     "1x2X1X2x"},
    {"add", "begin > store(v) '1' endstore\n'+' > add(v) '5'\nprec(v) 'x' > 'X'\n", "1x6x+1x6x",
     "1X6x1x6X"},
    {"any after a change of its store",
     "begin > store(v) 'a' endstore\n'=' > append(v) 'b' endstore\nany(v) > '*'\n", "ab=ab",
     "*b**"},
    {"fol after a change of its store",
     "begin > store(v) 'a' endstore\n'=' > append(v) 'b' endstore\n'x' fol(v) > 'X'\n", "xaxb=xb",
     "XaxbXb"},
    {"wd after a change of its store",
     "begin > store(v) 'ab' endstore\n'=' > append(v) 'x' endstore\nwd(v) 'x' > 'X'\n", "ax=ax",
     "axaX"},
};
INSTANTIATE_TEST_SUITE_P(Changed, StoreClasses, ::testing::ValuesIn(kChangedStores));

const Case kCellKinds[] = {
    {"caseless prec compares by lower-case forms",
     "begin > caseless store(v) 'aB' endstore\nprec(v) 'x' > 'X'\n", "Ax bx cx", "AX bX cx"},
    {"caseless any takes either form of a letter",
     "begin > caseless store(v) 'aB' endstore\nany(v) > '*'\n", "AabBc", "****c"},
    {"cells above 255 are members as whole cells, not by their low byte",
     "begin > doublebyte(x81,x80) store(v) 0x82a0 endstore store(w) 0xa0 endstore\n"
     "prec(v) 'x' > 'V'\nprec(w) 'y' > 'W'\n",
     "\x82\xA0x \x82\xA1x \xA0y \x82\xA0y", "\x82\xA0V \x82\xA1x \xA0W \x82\xA0y"},
};
INSTANTIATE_TEST_SUITE_P(Cells, StoreClasses, ::testing::ValuesIn(kCellKinds));

// fol and wd need a cell after the match; prec and wd look at the output.
const Case kEnds[] = {
    {"fol at the end of the input is false", "begin > store(v) 'a' endstore\n'x' fol(v) > 'X'\n",
     "xax", "Xax"},
    // The window still holds earlier cells past the end of the input there;
    // the fast way of plain groups, the search steps of a group with a
    // change it does not take, and the walk of a run of fols each look.
    {"fol at the end of a long input is false", "begin > store(v) 'a' endstore\n'x' fol(v) > 'X'\n",
     std::string(1000, 'a') + "x", std::string(1000, 'a') + "x"},
    {"fol at the end of a long input is false, beside a change of two fols",
     "begin > store(v) 'a' endstore\n'x' fol(v) > 'X'\n'q' fol(v) fol(v) > 'Q'\n",
     std::string(1000, 'a') + "x", std::string(1000, 'a') + "x"},
    {"a second fol at the end of a long input is false",
     "begin > store(v) 'a' endstore\n'x' fol(v) fol(v) > 'X'\n", std::string(1000, 'a') + "xa",
     std::string(1000, 'a') + "xa"},
    {"wd after the match's last cell needs a cell there",
     "begin > store(v) 'a' endstore\n'x' wd(v) > 'X'\n", "axa ax", "aXa ax"},
    {"prec after endfile that fails leaves the end to the next change",
     "begin > store(v) 'a' endstore\n'x' endfile prec(v) > 'P'\n'x' > 'Y'\n", "bx", "bY"},
};
INSTANTIATE_TEST_SUITE_P(Ends, StoreClasses, ::testing::ValuesIn(kEnds));

TEST(LongSearchSides, MatchWholeInTablesWithClasses) {
  // Search sides of character words and one-cell tests are taken in a
  // compact form that counts cells after the first in a byte; longer ones
  // must still match as written.
  for (const size_t after : {size_t{254}, size_t{255}, size_t{256}, size_t{257}, size_t{300}}) {
    const std::string word = "x" + std::string(after, 'a');
    LoadedTable table("begin > store(v) 'a' endstore\n'" + word + "' fol(v) > 'L'\n'" + word +
                      "' > 'M'\nprec(v) 'z' > 'Z'\n");
    ASSERT_NE(table.handle(), nullptr);
    EXPECT_EQ(processOnce(table, word + "a" + word + "b"), "La"
                                                           "Mb")
        << after;
  }
}

TEST(StoreClassesAcrossRuns, SeeTheStoreOfTheirOwnRun) {
  // The first run stores 'a' into v and tests it. The run after the
  // reinitialisation tests v empty, or after writing one other cell into
  // it (the same length as before) by replacement text or stored input.
  LoadedTable table("'[' > append(v)\n']' > endstore\n'=' > append(v) 'b' endstore\n"
                    "prec(v) 'x' > 'X'\n");
  ASSERT_NE(table.handle(), nullptr);
  const struct {
    const char *input;
    const char *output;
  } secondRuns[] = {{"ax", "ax"}, {"=ax bx", "ax bX"}, {"[b]ax bx", "ax bX"}};
  for (const auto &second : secondRuns) {
    EXPECT_EQ(runTable(table, "[a]ax", CallWay::ProcessBuffer), "aX");
    EXPECT_EQ(runTable(table, second.input, CallWay::ProcessBuffer), second.output) << second.input;
  }
}

} // namespace
} // namespace vel::test
