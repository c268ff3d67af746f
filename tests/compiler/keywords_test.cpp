// Keywords and names: every compile error with its line and column, message
// 53 without a callback, name numbering, the deferral of leading prec
// elements, the begin line, use, font and the predefined stores.
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "compiler/names.h"

namespace vel::test {
namespace {

using Errors = std::vector<CompileErrorRecord>;

// Lines count from 1 and columns from 0: in "'a' > bogus" the unknown word starts at column 6.
// Some errors point at the start of the word, others at the place where scanning stopped, such as
// column 9 behind "out" when its parenthesis is missing.
TEST(CompileErrors, TextLineAndColumn) {
  std::string tooManyStores = "'a' > 'b'\n";
  for (int i = 0; i <= 1000; ++i)
    tooManyStores += "store(n" + std::to_string(i) + ")\n";
  struct Case {
    std::string table;
    Errors errors;
  } cases[] = {
      {"begin 'x' > 'y'", {{"Illegal search string in begin statement", 1, 6}}},
      {"begin any(x) > 'y'", {{"Illegal search string in begin statement", 1, 6}}},
      {"'a' > 'b'\nbegin > 'y'", {{"Begin command not first in table", 2, 0}}},
      {"begin\n'a' > 'b'", {{"No wedge on 'begin' line", 1, 0}}},
      {"'a' > bogus", {{"Unrecognized keyword", 1, 6}}},
      {"'a' > any(x)", {{"Unrecognized keyword", 1, 6}}},     // a search-side keyword
      {"out(x) 'a' > 'b'", {{"Unrecognized keyword", 1, 0}}}, // a replacement keyword
      {"'a' > add(x) out(y)", {{"Illegal command following arithmetic operator", 1, 13}}},
      {"nl> 'x'", {{"Illegal parenthesis", 1, 0}}},
      {"'a' > dup(x)", {{"Illegal parenthesis", 1, 6}}},
      {"'a' > out", {{"Missing parenthesis", 1, 9}}},
      {"'a' > out 'x'", {{"Missing parenthesis", 1, 9}}},
      {"'a' > use", {{"Missing parenthesis", 1, 9}}},
      // Scanning goes on after the word, so what follows is a token of its own.
      {"'a' > out(x y)", {{"No close parenthesis", 1, 12}, {"Unrecognized keyword", 1, 12}}},
      {"'a' > use(a b)", {{"No close parenthesis", 1, 12}, {"Unrecognized keyword", 1, 12}}},
      {"'a' > back(2 3)", {{"No close parenthesis", 1, 12}, {"Invalid octal digit", 1, 13}}},
      {"'a' > out(x,y z", {{"No close parenthesis", 1, 14}, {"Unrecognized keyword", 1, 14}}},
      {"'a' > out()", {{"Missing parameter", 1, 10}}},
      {"'a' > out(x,)", {{"Missing parameter", 1, 12}}},
      {"'a' > back(x)", {{"Bad number", 1, 11}}},
      {"'a' > back( 3)", {{"Bad number", 1, 11}, {"Invalid octal digit", 1, 12}}},
      {"'a' > fwd(1,)", {{"Bad number", 1, 12}}},
      {"'a' > doublebyte(q)", {{"Bad number", 1, 17}}},
      {"'a' > omit(1001)", {{"Number too big", 1, 11}}},
      {"'a' > omitu(99999999999)", {{"Number too big", 1, 12}}},
      {"'a' > back(0)", {{"Number cannot be zero", 1, 11}}},
      {"'a' > doublebyte(0)", {{"Number cannot be zero", 1, 17}}},
      {"'a' > doublebyte(400)", {{"Doublebyte number too big", 1, 17}}},
      {"'a' > doublebyte(18)", {{"Error - doublebyte argument is illegal octal number", 1, 18}}},
      {tooManyStores, {{"Too many stores", 1002, 0}}},
      // Every error of a table is reported, each on its own line.
      {"'a' > 'b'\n'c' > 'd'\n'e' > bogus\n\n\n\n'f' > 'g' d9x\n",
       {{"Unrecognized keyword", 3, 6}, {"Invalid decimal digit", 7, 10}}},
  };
  // The whole error list is compared, so an additional error fails the case as much as a missing
  // one. A single compile error is enough to refuse the table, which leaves the handle null. The
  // table text is cut to 40 characters because the one with too many stores runs to thousands.
  for (const Case &c : cases) {
    LoadedTable t(c.table + "\n");
    EXPECT_EQ(t.errors, c.errors) << c.table.substr(0, 40);
    EXPECT_EQ(t.result, -2);
    EXPECT_EQ(t.handle, nullptr);
  }
}

TEST(CompileErrors, TooManyOfEachList) {
  struct Case {
    const char *keyword;
    const char *error;
  } cases[] = {
      {"set", "Too many switches"}, {"incl", "Too many groups"}, {"do", "Too many defines"}};
  for (const Case &c : cases) {
    std::string table = "'a' > 'b'\n";
    for (int i = 0; i <= 1000; ++i)
      table += std::string(c.keyword) + "(n" + std::to_string(i) + ")\n";
    LoadedTable t(table);
    EXPECT_EQ(t.errors, (Errors{{c.error, 1002, 0}})) << c.keyword;
  }
}

// Without a callback the error appears in a box that quotes the source line and sets a caret below
// it. The caret stands behind the word bogus, while the callback reports the column where such a
// word starts. A second box then closes the failed load.
TEST(CompileErrors, Message53WithoutCallback) {
  LoadedTable t("'a' > 'b'\n'c' > out(x) bogus\n", false);
  EXPECT_EQ(t.result, -2);
  ASSERT_EQ(t.boxes.boxes().size(), 2u);
  EXPECT_EQ(t.boxes.boxes()[0].text,
            "'c' > out(x) bogus\n                  ^\n?VEL-F-Unrecognized keyword\n");
  EXPECT_EQ(t.boxes.boxes()[0].style, VEL_MB_OKCANCEL | VEL_MB_ICONERROR);
  EXPECT_EQ(t.boxes.boxes()[1].text,
            "VelLoadTable encountered VEL error.  Fix problem and rerun!\n");
}

// Both errors arrive, so compiling goes on after the first one. The closing box is still shown, as
// it belongs to the failed load and not to a single error.
TEST(CompileErrors, CallbackTakesTheErrorsInsteadOfBoxes) {
  LoadedTable t("'a' > bogus\n'b' > bogus2\n");
  EXPECT_EQ(t.errors.size(), 2u);
  ASSERT_EQ(t.boxes.boxes().size(), 1u);
  EXPECT_EQ(t.boxes.boxes()[0].text,
            "VelLoadTable encountered VEL error.  Fix problem and rerun!\n");
}

// The numbers given to the names of one list, in creation order.
std::vector<std::pair<std::string, int>> numbersOf(const std::string &table, NameListKind list) {
  LoadedTable t(table);
  // This function returns a value, and GoogleTest's ASSERT macros need a void function. The check
  // therefore goes on after a failure, and the handle has to be tested before state() is used.
  EXPECT_GE(t.result, 0) << table;
  std::vector<std::pair<std::string, int>> numbers;
  if (t.handle)
    for (const NameEntry &e : t.state().names[list].entries)
      numbers.emplace_back(e.name, e.number);
  return numbers;
}

// A name that begins with a number from 1 to 1000 gets that number if it is free; other names get
// the highest free one, counting down from 1000. After store(999), a gets 1000 and b gets 998.
// 2000, -7 and 0 are out of range, and 5x finds 5 taken. Names differ by letter case, keywords do
// not.
TEST(Names, Numbering) {
  using Numbers = std::vector<std::pair<std::string, int>>;
  struct Case {
    std::string replacement;
    Numbers stores;
  } cases[] = {
      {"store(a) store(b) store(c)", {{"a", 1000}, {"b", 999}, {"c", 998}}},
      {"store(999) store(a) store(b)", {{"999", 999}, {"a", 1000}, {"b", 998}}},
      {"store(12abc) store(2000) store(5) store(5x)",
       {{"12abc", 12}, {"2000", 1000}, {"5", 5}, {"5x", 999}}},
      {"store(+7) store(-7) store(0)", {{"+7", 7}, {"-7", 1000}, {"0", 999}}},
      {"store(a) store(1000)", {{"a", 1000}, {"1000", 999}}},
      {"store(A) store(a) STORE(a)", {{"A", 1000}, {"a", 999}}},
      {"store( ) store(,x)", {{"", 1000}, {"x", 999}}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(numbersOf("'a' > " + c.replacement + "\n", Stores), c.stores) << c.replacement;
  // Each list numbers its own names.
  EXPECT_EQ(numbersOf("'a' > set(a) store(a) if(a)\n", Switches), (Numbers{{"a", 1000}}));
  EXPECT_EQ(numbersOf("'a' > set(a) store(a)\n", Stores), (Numbers{{"a", 1000}}));
}

// The usage marks add up: 1 for a name that is read or tested, 2 for one that is stored or set.
// Store a is both written and read, which gives 3; b is only read, s only set.
TEST(Names, UsageMarksAndNameOfNumber) {
  LoadedTable t("'a' > store(a) out(a) out(b) set(s) if(t)\n");
  ASSERT_EQ(t.result, 0);
  const auto &stores = t.state().names[Stores].entries;
  ASSERT_EQ(stores.size(), 2u);
  EXPECT_EQ(stores[0].usage, 3);
  EXPECT_EQ(stores[1].usage, 1);
  EXPECT_EQ(t.state().names[Switches].entries[0].usage, 2);
  EXPECT_EQ(nameOfNumber(t.state(), Stores, 999), "b");
  // A number without a name in the list is given back as its digits.
  EXPECT_EQ(nameOfNumber(t.state(), Stores, 5), "5");
  EXPECT_EQ(nameOfNumber(t.state(), Groups, 1), "1");
}

// The disassembly shows what each form turns into. back without a parenthesis counts as back(1), a
// list of parameters becomes one command per parameter, use becomes a group reset followed by an
// incl for each name, and read leaves no word in the code.
TEST(Keywords, Forms) {
  struct Case {
    std::string table;
    std::string code;
  } cases[] = {
      {"'a' > back back(3,2) fwdu(1000)", "'a' > back(1) back(3) back(2) fwdu(1000)\nend\n"},
      {"'a' > nl tab endfile next", "'a' > nl tab endfile next\nend\n"},
      {"endfile > 'x'", "endfile > 'x'\nend\n"},
      {"'a' > use(a,b)", "'a' > [group reset] incl(a) incl(b)\nend\n"},
      {"'a' > use(b) group(c) do(d) excl(e)",
       "'a' > [group reset] incl(b) group(c) do(d) excl(e)\nend\n"},
      {"define(d) > 'x'\n'a' > do(d)", "define(d) > 'x'\n'a' > do(d)\nend\n"},
      {"'a' > read 'b'", "'a' > 'b'\nend\n"},
      {"'a' > if(s) 'b' else 'c' endif", "'a' > if(s) 'b' else 'c' endif\nend\n"},
      // The begin-section commands compile on any replacement side.
      {"'a' > caseless", "'a' > caseless\nend\n"},
      {"'a' > begin 'x' repeat end", "'a' > begin 'x' repeat end\nend\n"},
  };
  for (const Case &c : cases) {
    LoadedTable t(c.table + "\n");
    ASSERT_EQ(t.result, 0) << c.table;
    EXPECT_EQ(t.code(), c.code) << c.table;
  }
  // The missing parenthesis is reported once, with no follow-up error.
  LoadedTable noParenthesis("'a' > use\n");
  EXPECT_EQ(noParenthesis.errors.size(), 1u); // use still wrote the group reset
}

// Leading prec elements are set aside and written behind the first element of another kind, in
// their own order. That element may be a whole string: prec(x) 'ab' gives 'ab' prec(x), while 'a'
// 'b' are two elements and take the prec between them. The change then starts with a character or
// another command, and the first word decides its place in the index. precu is left where it
// stands.
TEST(Keywords, LeadingPrecElementsAreDeferred) {
  struct Case {
    std::string search;
    std::string code;
  } cases[] = {
      {"prec(x) 'ab'", "'ab' prec(x)"},
      {"prec(x) prec(y) 'a' 'b'", "'a' prec(x) prec(y) 'b'"},
      {"prec(x, y) any(z) 'b'", "any(z) prec(x) prec(y) 'b'"},
      {"'a' prec(x) 'b'", "'a' prec(x) 'b'"},
      {"precu(x) 'a'", "precu(x) 'a'"},
      {"PREC(x) 'a'", "prec(x) 'a'"},
      {"prec(x)", ""}, // nothing but set-aside elements: an empty search side
  };
  for (const Case &c : cases) {
    LoadedTable t(c.search + " > 'y'\n");
    ASSERT_EQ(t.result, 0) << c.search;
    // With an empty search side the listing starts at the wedge, without a space before it, so the
    // expected text is put together differently.
    EXPECT_EQ(t.code(), c.code + (c.code.empty() ? "> 'y'\nend\n" : " > 'y'\nend\n")) << c.search;
  }
}

// The line after begin has no wedge, so it goes on with the begin section and its store(b) lands
// there. Comments and empty lines may come first, but no change may.
TEST(Keywords, BeginLine) {
  LoadedTable t("begin > caseless store(a) 'x'\n  store(b)\n'a' > 'b'\n");
  ASSERT_EQ(t.result, 0);
  // The begin section has no search side, so the code opens with a wedge where other tables have a
  // change mark.
  EXPECT_EQ(t.state().code[0], kWedgeMark);
  EXPECT_EQ(t.code(), "begin > caseless store(a) 'x' store(b)\n'a' > 'b'\nend\n");
  LoadedTable comment("c the begin line may follow comments\n\nbegin > utf8\n");
  ASSERT_EQ(comment.result, 0);
  EXPECT_EQ(comment.code(), "begin > utf8\nend\n");
  EXPECT_TRUE(comment.state().utf8);
}

// Compiling stops at the font keyword: the rest of its line and the lines below are not read, so
// neither bogus is reported. What came before is kept, and the load succeeds with a warning.
TEST(Keywords, FontEndsTheTable) {
  LoadedTable t("'a' > 'b'\n'c' > 'd' font 'e' bogus\n'f' > bogus\n");
  EXPECT_EQ(t.result, 0);
  EXPECT_TRUE(t.errors.empty());
  EXPECT_EQ(t.code(), "'a' > 'b'\n'c' > 'd'\nend\n");
  EXPECT_EQ(t.messages(), "?VEL-W-Font section of table is ignored in VEL\n");
}

// out, outs, ifeq and wrstore mark a predefined store with its kind, 1 to 4. Further characters
// behind the predefined name do not matter, as velversionminorx still gets kind 4.
TEST(Keywords, PredefinedStores) {
  LoadedTable t("'a' > out(velcurrentdate) outs(velcurrenttime) ifeq(velversionmajor) 'x' "
                "wrstore(velversionminorx) store(velcurrentdate2) len(velcurrenttime2)\n");
  ASSERT_EQ(t.result, 0);
  const EngineState &s = t.state();
  // The kinds are kept by store number, so the name is turned into its number first. The name must
  // occur in the table, since the result of findName is not checked.
  auto kindOf = [&](const char *name) {
    return s.predefinedStoreKind[findName(s, Stores, name)->number];
  };
  EXPECT_EQ(kindOf("velcurrentdate"), 1);
  EXPECT_EQ(kindOf("velcurrenttime"), 2);
  EXPECT_EQ(kindOf("velversionmajor"), 3);
  EXPECT_EQ(kindOf("velversionminorx"), 4);
  EXPECT_EQ(kindOf("velcurrentdate2"), 0); // store does not mark it
  EXPECT_EQ(kindOf("velcurrenttime2"), 0); // nor does len
  // Predefined stores are read but never stored into, without a warning;
  // len(velcurrenttime2) is reported.
  EXPECT_EQ(t.messages(), "WARNING: Store velcurrenttime2 used but never stored into\n");
}

// Plain digits are octal, d leads a decimal and x a hexadecimal number, in either letter case:
// octal 201 is 2 * 64 + 1 = 129 = 0x81, and octal 100 is 64 = 0x40. The lead minimum is filled
// first and the trail minimum second, even when two commands bring one argument each.
TEST(Keywords, DoublebyteArguments) {
  struct Case {
    std::string begin;
    int32_t lead, trail;
    std::string messages;
  } cases[] = {
      {"doublebyte(201,100)", 0x81, 0x40, ""},
      {"doublebyte(d129,x40)", 0x81, 0x40, ""},
      {"doublebyte(D129) doublebyte(X40)", 0x81, 0x40, ""},
      {"doublebyte", 0, 0, ""},
      {"doublebyte(1,2,3)", 1, 2,
       "Warning, doublebyte command has more than two arguments, others ignored\n"
       "Warning, doublebyte settings inconsistent.  Verify it is specified correctly in begin "
       "section\n"},
  };
  for (const Case &c : cases) {
    LoadedTable t("begin > " + c.begin + "\n");
    ASSERT_EQ(t.result, 0) << c.begin;
    EXPECT_EQ(t.state().leadMinimum, c.lead) << c.begin;
    EXPECT_EQ(t.state().trailMinimum, c.trail) << c.begin;
    // The mode is on even without arguments, when both minimums stay 0.
    EXPECT_TRUE(t.state().doublebyte);
    EXPECT_EQ(t.messages(), c.messages) << c.begin;
  }
}

} // namespace
} // namespace vel::test
