// The table lint: a table of cases (table text, the warnings it must give,
// as "LINE:COLUMN: TEXT"), each trap beside the way to write it instead,
// which gives none; and the tables the project ships give none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lint.h"

namespace lint {
namespace {

// Runs the linter over small table texts and compares its complete list of warnings with the
// expected one, so an extra, missing or reordered warning fails as surely as a wrong word. The
// cases in kCases go through one parameterized test, and warningLines turns the linter's results
// into strings that can be compared directly. Further tests cover tables in byte form, unusual
// spacing and the shipped examples. The last test calls hintForCompileError, which takes the
// position and text of a compile error as well as the table. The shared message texts and the long
// table must stay defined above kCases, whose initialization reads them.
struct LintCase {
  const char *name;
  // Not owned: the text must outlive the case, which holds for literals and for the
  // namespace-level kLongNextChain.
  const char *table;
  // In the order the linter gives them; empty means the table must give no warning at all.
  std::vector<std::string> warnings;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LintCase; a failing case is then shown by its name.
void PrintTo(const LintCase &c, std::ostream *os) { *os << c.name; }

std::vector<std::string> warningLines(std::string_view table) {
  std::vector<std::string> lines;
  for (const Warning &w : lintTable(table))
    lines.push_back(std::to_string(w.line) + ":" + std::to_string(w.column) + ": " + w.text);
  return lines;
}

// Starts with the colon that follows the position, so that "2:1" + kEndfileRuns makes a whole
// expected line.
const std::string kEndfileRuns =
    ": this change matches the end of the input without consuming any, and nothing in its "
    "replacement ends processing, so it matches again for ever; add endfile to the replacement";
const std::string kNothingRuns =
    ": this change consumes no input, and nothing in its replacement consumes any or ends "
    "processing, so it matches again at the same place for ever";
const std::string kCapital =
    ": under caseless a change that begins with a capital never matches: the input is looked "
    "up in lower case; begin it with a small letter";

// An endfile change whose replacement goes on, through next, into the
// replacements of the 24 changes after it, the last of which moves on.
const std::string kLongNextChain = [] {
  // The chain takes 25 next steps, one from endfile and one from each of 'x1' to 'x24', before it
  // reaches fwd(1). Its case expects no warning, so a check that gave up early and warned would
  // fail.
  std::string table = "endfile > next\n";
  for (int i = 1; i <= 24; ++i)
    table += "'x" + std::to_string(i) + "' > next\n";
  return table + "'y' > fwd(1)\n";
}();

// Lines and columns count from 1: in "'a' > ifeq(n) '7' 'yes' endif" the keyword ifeq starts at
// column 7 and 'yes' at column 19.
const LintCase kCases[] = {
    // Changes that match for ever at one place.
    {"endfile alone", "'a' > 'b'\nendfile > 'END' nl\n", {"2:1" + kEndfileRuns}},
    {"endfile ending processing", "endfile > 'END' nl endfile\n", {}},
    {"endfile with dup", "endfile > 'END' dup\n", {}},
    {"endfile after a character", "nl endfile > ' <end>' nl\n", {}},
    {"endfile through next", "endfile > 'E' next\n'x' > endfile\n", {}},
    {"endfile through a define", "endfile > do(stop)\ndefine(stop) > endfile\n", {}},
    // A define that calls itself thrice has 3^20 paths twenty calls deep:
    // the check must take each call once to end at all.
    {"endfile through a define that calls itself thrice",
     "endfile > do(a)\ndefine(a) > do(a) do(a) do(a)\n",
     {"1:1" + kEndfileRuns}},
    {"endfile through a long chain of next", kLongNextChain.c_str(), {}},
    {"an empty search side", "'' > 'x'\n", {"1:1" + kNothingRuns}},
    {"prec alone", "begin > store(v) 'a' endstore\nprec(v) > 'x'\n", {"2:1" + kNothingRuns}},
    {"an empty search side changing group",
     "'' > 'Header' use(main)\ngroup(main)\n'a' > 'b'\n",
     {}},
    {"cont of a store never filled",
     "cont(e) > 'x'\n",
     {"1:1" + kNothingRuns, "1:1: store e is read but never stored into: it is always empty"}},
    {"cont of a store that is filled", "begin > store(w) 'the' endstore\ncont(w) > 'THE'\n", {}},
    // Changes that never win.
    {"the same search side twice",
     "'ab' > 'x'\n'a' 'b' > 'y'\n",
     {"2:1: this change never wins: the change of line 1 has the same search side and comes "
      "first"}},
    {"the same search side in two groups", "'a' > 'x' use(two)\ngroup(two)\n'a' > 'y'\n", {}},
    {"the same characters with a test",
     "begin > store(v) 'e' endstore\n'a' > 'x'\n'a' fol(v) > 'y'\n",
     {}},
    // caseless.
    {"a capital under caseless", "begin > caseless\n'Apple' > 'pear'\n", {"2:1" + kCapital}},
    {"a small letter under caseless", "begin > caseless\n'apple' > 'pear'\n", {}},
    {"a capital without caseless", "'Apple' > 'pear'\n", {}},
    // Operands.
    {"a comparison running on",
     "'a' > ifeq(n) '7' 'yes' endif\n",
     {"1:7: store n is read but never stored into: it is always empty",
      "1:19: 'yes' runs on into the operand of ifeq, which is '7' 'yes' together; put a "
      "command (such as begin) before it"}},
    {"a comparison before a block",
     "'a' > store(n) dup endstore ifeq(n) '7' begin 'yes' end\n",
     {}},
    {"an operand running on to the next line",
     "'a' > store(n) '1' endstore add(n) '5'\n      'abc'\n",
     {"2:7: 'abc' runs on into the operand of add, which is '5' 'abc' together; put a command "
      "(such as begin) before it"}},
    {"an operand from a store", "'a' > store(n) '1' endstore add(n) cont(n) 'x'\n", {}},
    // Lines that join the replacement above.
    {"a forgotten wedge",
     "'a' > 'x'\n'b' 'y'\n",
     {"2:1: this line has no wedge, so it continues the replacement of line 1; add the missing "
      "'>', or indent the line if it belongs there"}},
    {"an indented continuation", "'a' > 'one'\n      'two'\n", {}},
    {"a group header", "'a' > 'x' incl(g)\ngroup(g)\n'b' > 'y'\n", {}},
    // The begin section.
    {"a store left open",
     "begin > store(vowel) 'aeiou'\n'a' > 'b'\n",
     {"1:9: the begin section stores into vowel and does not end it: all output would go into "
      "the store; add endstore"}},
    {"a store closed on the next line",
     "begin > store(vowel) 'aeiou'\n  endstore\n'a' > 'b'\n",
     {}},
    // u numbers.
    {"u beyond Unicode",
     "'a' > u110000\n",
     {"1:7: u110000 is beyond U+10FFFF, the last Unicode character: the bytes it writes are not "
      "valid UTF-8"}},
    {"a u surrogate",
     "'a' > 0uD800\n",
     {"1:7: 0uD800 is a surrogate (U+D800 to U+DFFF), not a character: the bytes it writes are "
      "not valid UTF-8"}},
    {"u values that are characters", "'a' > u10FFFF uD7FF uE000\n", {}},
    // Names.
    {"a switch only cleared",
     "'a' > if(loud) 'A' endif\n'b' > clear(loud)\n",
     {"1:7: switch loud is tested but never set: it is always off"}},
    {"a switch that is set", "'a' > if(loud) 'A' endif\n'b' > set(loud)\n", {}},
    {"a predefined store", "'v' > out(velversionmajor)\n", {}},
    {"a group nothing activates",
     "'a' > 'b'\ngroup(other)\n'c' > 'd'\n",
     {"2:1: group other is never made active: no use or incl names it, and processing does not "
      "start with it"}},
    {"the first group when group 1 is empty", "group(main)\n'a' > 'b'\n", {}},
    {"a define never called",
     "define(stars) > '**'\n'a' > 'b'\n",
     {"1:1: define stars is never called: no do(stars) names it"}},
    {"a define that is called", "define(stars) > '**'\n'a' > do(stars)\n", {}},
};

// The parameterized tests register under the suite name Cases/Lint, so they do not clash with the
// plain TEST(Lint, ...) tests, which use another fixture.
class Lint : public ::testing::TestWithParam<LintCase> {};

TEST_P(Lint, GivesTheWarningsOfTheTable) {
  const LintCase &c = GetParam();
  EXPECT_EQ(warningLines(c.table), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Cases, Lint, ::testing::ValuesIn(kCases));

// The letter a is written \x61 because a hex escape takes in every hex digit after it: "\xFEa"
// would be read as one oversized character.
TEST(Lint, LeavesByteFormTablesAlone) { EXPECT_TRUE(lintTable("\xFE\x61\xFD\xFE").empty()); }

// The expected 1:7 shows that the byte order mark adds nothing to the column and the tab counts as
// one. The name is reported as x without its blanks, and y gives no warning because it stands in
// the comment.
TEST(Lint, ReadsTheTableAsTheEngineDoes) {
  // A byte order mark, CR LF line ends, a tab outside quotes, a comment
  // after the change and names with blanks around them.
  EXPECT_EQ(
      warningLines("\xEF\xBB\xBF'a' >\tout( x )  c out(y)\r\n"),
      std::vector<std::string>{"1:7: store x is read but never stored into: it is always empty"});
}

std::string readFile(const std::filesystem::path &path) {
  // Binary mode keeps CR LF line ends as they are on platforms that would translate them. A file
  // that cannot be opened gives an empty string, not an error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Lint, FindsNothingInTheExampleTables) {
  // Counts the tables checked, so that a directory without a .vlt file fails at the end instead of
  // passing with nothing tested.
  int tables = 0;
  for (const auto &entry :
       std::filesystem::recursive_directory_iterator(VELORA_SOURCE_DIR "/examples")) {
    if (entry.path().extension() != ".vlt")
      continue;
    ++tables;
    EXPECT_EQ(warningLines(readFile(entry.path())), std::vector<std::string>{}) << entry.path();
  }
  EXPECT_GT(tables, 0);
}

TEST(Hint, NamesTheWedgeAfterAnArrow) {
  const char *table = "'a' -> 'b'\n'c' => 'd'\n'e' > strore(x)\n";
  EXPECT_EQ(hintForCompileError(table, 1, 4, "Unrecognized keyword"), "the wedge is '>'");
  EXPECT_EQ(hintForCompileError(table, 2, 4, "Unrecognized keyword"), "the wedge is '>'");
  // The same error text at a misspelled keyword gives no hint, since no arrow stands there.
  EXPECT_EQ(hintForCompileError(table, 3, 6, "Unrecognized keyword"), "");
  // The position of the first arrow again, but with another error text: the arrow alone does not
  // bring the hint.
  EXPECT_EQ(hintForCompileError(table, 1, 4, "Unmatched quote"), "");
}

} // namespace
} // namespace lint
