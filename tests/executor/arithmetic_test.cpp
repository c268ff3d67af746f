// Stores read as numbers, run through whole tables: incr and decr, the five
// arithmetic commands with their limits and error reports, the comparisons
// (numeric or as text), ifsubset and len.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query_table_run.h"

namespace vel {
namespace {

using test::TableRun;

// One change on the input "a": store `initial` in x, run `commands`, then
// show x between brackets. A keyword (endstore) ends each literal operand,
// which would otherwise run on into the next string.
std::string storeTable(const std::string &initial, const std::string &commands) {
  return "group(main)\n'a' > store(x) '" + initial + "' endstore " + commands +
         " endstore '[' out(x) ']'\n";
}

// A comparison on the input "a" that outputs Y when it holds, else N.
std::string comparisonTable(const std::string &setUp, const std::string &test) {
  return "'a' > " + setUp + " " + test + " begin 'Y' end else 'N' endif\n";
}

struct CounterCase {
  const char *initial;
  const char *command;
  const char *result;
  std::vector<int> messages;
};

TEST(Counters, WalkTheDigitsOfTheText) {
  const CounterCase cases[] = {
      {"", "incr(x)", "1", {}},      {"9", "incr(x)", "10", {}},  {"099", "incr(x)", "100", {}},
      {"41", "incr(x)", "42", {}},   {"-5", "incr(x)", "-6", {}}, {"1a", "incr(x)", "1b", {}},
      {"10", "decr(x)", "09", {}},   {"1", "decr(x)", "0", {}},   {"100", "decr(x)", "099", {}},
      {"00", "decr(x)", "00", {13}}, {"", "decr(x)", "", {12}},   {"-5", "decr(x)", "-4", {}},
  };
  for (const CounterCase &c : cases) {
    TableRun run(storeTable(c.initial, c.command));
    EXPECT_EQ(run.process("a"), std::string("[") + c.result + "]")
        << c.command << " of '" << c.initial << "'";
    EXPECT_EQ(run.reportNumbers(), c.messages) << c.command << " of '" << c.initial << "'";
  }
}

TEST(Counters, DecrWarningsHaveTheirTexts) {
  TableRun run("'a' > store(x) endstore decr(x) store(y) '0' endstore decr(y)\n");
  run.process("a");
  ASSERT_EQ(run.reports().size(), 2u);
  EXPECT_EQ(run.reports()[0].text, "Warning, cannot decr new variable, it is not decremented\n");
  EXPECT_EQ(run.reports()[1].text,
            "Warning, cannot decr variable that is zero, it is not decremented\n");
}

struct ArithmeticCase {
  const char *initial;
  const char *command;
  const char *result;
  const char *reason; // null: no error report
  const char *shown;  // message 20
};

TEST(Arithmetic, ComputesWithinTheLimitOrReportsWhyNot) {
  const ArithmeticCase cases[] = {
      {"7", "add(x) '5'", "12", nullptr, nullptr},
      {"-3", "add(x) '5'", "2", nullptr, nullptr},
      {"", "add(x) '5'", "5", nullptr, nullptr},
      {"+0012", "add(x) '0'", "12", nullptr, nullptr},
      {"1999999998", "add(x) '1'", "1999999999", nullptr, nullptr},
      {"-1999999999", "add(x) '-1999999999'", "-1999999999", "overflow",
       "-1999999999 + -1999999999"},
      {"1", "add(x) '1999999999'", "1", "overflow", "1 + 1999999999"},
      {"-5", "add(x) '1999999999'", "1999999994", nullptr, nullptr},
      {"-1999999999", "sub(x) '1'", "-1999999999", "overflow", "-1999999999 - 1"},
      {"1999999999", "sub(x) '-1'", "1999999999", "overflow", "1999999999 - -1"},
      {"5", "sub(x) '8'", "-3", nullptr, nullptr},
      {"100000", "mul(x) '100000'", "100000", "overflow", "100000 * 100000"},
      {"-6", "mul(x) '7'", "-42", nullptr, nullptr},
      {"44721", "mul(x) '44721'", "1999967841", nullptr, nullptr},
      {"007", "div(x) '0'", "7", "divide by zero", "007 / 0"},
      {"-7", "div(x) '3'", "-2", nullptr, nullptr},
      {"-7", "mod(x) '3'", "-1", nullptr, nullptr},
      {"7", "mod(x) '-3'", "1", nullptr, nullptr},
      {"7", "mod(x) '0'", "7", "divide by zero", "7 % 0"},
      {"abc", "add(x) '5'", "abc", "non-number", "abc + 5"},
      {"+", "add(x) '5'", "+", "non-number", "+ + 5"},
      {"2000000000", "add(x) '1'", "2000000000", "number greater than 2,000,000,000",
       "2000000000 + 1"},
      {"12345678901", "sub(x) '1'", "12345678901", "number greater than 2,000,000,000",
       "12345678901 - 1"},
      {"0999999999", "add(x) '1'", "1000000000", nullptr, nullptr},
  };
  for (const ArithmeticCase &c : cases) {
    TableRun run(storeTable(c.initial, c.command));
    const std::string what = std::string(c.command) + " on '" + c.initial + "'";
    EXPECT_EQ(run.process("a"), std::string("[") + c.result + "]") << what;
    if (!c.reason) {
      EXPECT_TRUE(run.reports().empty()) << what;
      continue;
    }
    ASSERT_EQ(run.reportNumbers(), (std::vector<int>{19, 20, 6})) << what;
    EXPECT_EQ(run.reports()[0].text, std::string("Arithmetic: ") + c.reason + " in group main\n")
        << what;
    EXPECT_EQ(run.reports()[1].text, std::string(c.shown) + "\n") << what;
    EXPECT_EQ(run.reports()[2].text, "contents of store x unchanged\n") << what;
  }
}

// The operand may be another store, which need not hold a number; an
// empty side shows as "an empty store" and long texts are cut to 19.
TEST(Arithmetic, StoreOperandsAndTheirMessageTexts) {
  struct Case {
    const char *x;
    const char *y;
    const char *result;
    const char *reason;
    const char *shown;
  } cases[] = {
      {"40", "2", "42", nullptr, nullptr},
      {"", "12a", "", "non-number", "an empty store + 12a"},
      {"abcdefghijklmnopqrstuvwxyz", "", "abcdefghijklmnopqrstuvwxyz", "non-number",
       "abcdefghijklmnopqrs + an empty store"},
      {"1", "99999999999", "1", "number greater than 2,000,000,000", "1 + 99999999999"},
      {"x1", "99999999999", "x1", "non-number", "x1 + 99999999999"},
  };
  for (const Case &c : cases) {
    TableRun run(std::string("group(calc)\n'a' > store(y) '") + c.y + "' store(x) '" + c.x +
                 "' endstore add(x) cont(y) '[' out(x) ']'\n");
    EXPECT_EQ(run.process("a"), std::string("[") + c.result + "]") << c.x << " + " << c.y;
    if (!c.reason) {
      EXPECT_TRUE(run.reports().empty());
      continue;
    }
    ASSERT_EQ(run.reportNumbers(), (std::vector<int>{19, 20, 6})) << c.x << " + " << c.y;
    EXPECT_EQ(run.reports()[0].text, std::string("Arithmetic: ") + c.reason + " in group calc\n");
    EXPECT_EQ(run.reports()[1].text, std::string(c.shown) + "\n");
  }
}

// Without an error callback message 19 is an error box whose Cancel stops
// the run; 20 and 6 are notices.
TEST(Arithmetic, CancelOnTheErrorBoxStopsTheRun) {
  test::MessageBoxRecorder boxes(VEL_IDCANCEL);
  TableHandle handle = nullptr;
  ASSERT_GE(
      VelLoadTableFromBuffer("'a' > store(x) '1' endstore div(x) '0' endstore 'after'\n", &handle),
      0);
  char output[64];
  int32_t length = sizeof output;
  EXPECT_EQ(VelProcessBuffer(handle, "a", 1, output, &length), -1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Arithmetic: divide by zero in group 1\n");
  EXPECT_EQ(boxes.boxes()[0].style, VEL_MB_OKCANCEL | VEL_MB_ICONERROR);
  boxes.setAnswer(VEL_IDOK);
  boxes.clear();
  length = sizeof output;
  EXPECT_EQ(VelProcessBuffer(handle, "a", 1, output, &length), 0);
  EXPECT_EQ(std::string(output, length), "after");
  ASSERT_EQ(boxes.boxes().size(), 3u);
  EXPECT_EQ(boxes.boxes()[1].style, VEL_MB_OKCANCEL | VEL_MB_ICONINFORMATION);
  EXPECT_EQ(boxes.boxes()[2].text, "contents of store x unchanged\n");
  VelUnloadTable(handle);
}

struct ComparisonCase {
  const char *initial;
  const char *test;
  bool holds;
};

TEST(Comparisons, NumericWhenBothAreNumbersElseByCells) {
  const ComparisonCase cases[] = {
      {"", "ifeq(x) '0'", true},
      {"", "iflt(x) 'a'", true}, // text: the empty side is less
      {"007", "ifeq(x) '7'", true},
      {"+7", "ifeq(x) '007'", true},
      {"-3", "iflt(x) '2'", true},
      {"9", "ifgt(x) '10'", false},
      {"9", "ifngt(x) '10'", true},
      {"9a", "ifgt(x) '10'", true},
      {"abc", "ifeq(x) 'abc'", true},
      {"abc", "ifneq(x) 'abd'", true},
      {"abc", "iflt(x) 'abcd'", true},
      {"abc", "ifnlt(x) 'ab'", true},
      {"b", "ifgt(x) 'abc'", true},
      {"5", "ifnlt(x) '5'", true},
      {"5", "iflt(x) '5'", false},
      {"1999999999", "ifgt(x) '-1999999999'", true},
      // A number too big to read compares as text with the other side.
      {"2000000000", "ifgt(x) '3'", false},
      {"2000000000", "iflt(x) '3'", true},
      {"5", "ifgt(x) '12345678901'", true},
      {"12345678901", "ifeq(x) '12345678901'", true},
  };
  for (const ComparisonCase &c : cases) {
    TableRun run(comparisonTable("store(x) '" + std::string(c.initial) + "' endstore", c.test));
    EXPECT_EQ(run.process("a"), c.holds ? "Y" : "N") << "'" << c.initial << "' " << c.test;
    EXPECT_TRUE(run.reports().empty());
  }
}

TEST(Comparisons, AgainstAnotherStoreAndHighCells) {
  const ComparisonCase cases[] = {
      {"12", "ifeq(x) cont(y)", false},
      {"10", "ifgt(x) cont(y)", true},
      {"", "ifeq(x) cont(z)", true},
      {"ab", "iflt(x) cont(w)", true},
  };
  for (const ComparisonCase &c : cases) {
    TableRun run(comparisonTable("store(y) '9' store(w) 'b' store(z) endstore store(x) '" +
                                     std::string(c.initial) + "' endstore",
                                 c.test));
    EXPECT_EQ(run.process("a"), c.holds ? "Y" : "N") << "'" << c.initial << "' " << c.test;
  }
}

// A predefined store never stored into compares with its current text: as
// a number when it is all digits, else as text.
TEST(Comparisons, PredefinedStoresUseTheirCurrentText) {
  const ComparisonCase cases[] = {
      {"", "ifeq(velversionmajor) '8'", true},    {"", "ifeq(velversionmajor) '08'", true},
      {"", "ifgt(velversionmajor) '10'", false},  {"", "ifeq(velversionminor) '1.7'", true},
      {"", "ifgt(velversionminor) '1.10'", true}, {"", "iflt(velcurrentdate) '2'", true},
      {"", "ifgt(velcurrentdate) '00/'", true},   {"", "ifneq(velcurrenttime) ''", true},
  };
  for (const ComparisonCase &c : cases) {
    TableRun run(comparisonTable("", c.test));
    EXPECT_EQ(run.process("a"), c.holds ? "Y" : "N") << c.test;
  }
}

TEST(Subset, EveryCellOfTheStoreMustOccurInTheText) {
  const ComparisonCase cases[] = {
      {"cab", "ifsubset(x) 'abc'", true},  {"", "ifsubset(x) 'abc'", true},
      {"abd", "ifsubset(x) 'abc'", false}, {"aaa", "ifsubset(x) 'a'", true},
      {"a", "ifsubset(x) ''", false},      {"Abc", "ifsubset(x) 'abc'", false},
      {"9", "ifsubset(x) cont(y)", true},
  };
  for (const ComparisonCase &c : cases) {
    TableRun run(comparisonTable(
        "store(y) '789' store(x) '" + std::string(c.initial) + "' endstore", c.test));
    EXPECT_EQ(run.process("a"), c.holds ? "Y" : "N") << "'" << c.initial << "' " << c.test;
  }
}

TEST(Length, EmitsTheCellCountWhereOutputGoes) {
  struct Case {
    const char *table;
    const char *output;
  } cases[] = {
      {"'a' > store(x) 'hello' endstore len(x)\n", "5"},
      {"'a' > store(x) endstore len(x)\n", "0"},
      {"'a' > len(velcurrentdate)\n", "0"},
      {"'a' > store(x) 'abcdefghijkl' store(y) len(x) endstore '<' out(y) '>'\n", "<12>"},
  };
  for (const Case &c : cases) {
    TableRun run(c.table);
    EXPECT_EQ(run.process("a"), c.output) << c.table;
  }
}

// A comparison that fails skips its branch, and the code after the operand
// goes on: a counter drives a loop.
TEST(Comparisons, DriveALoopWithACounter) {
  TableRun run("'a' > begin 'x' incr(n) ifneq(n) '3' repeat endif end '!' out(n)\n");
  EXPECT_EQ(run.process("a"), "xxx!3");
}

// The store value form of back (byte-form tables only) backs as many cells
// as the store's number says; a store without a number backs one cell.
TEST(BackByStoreValue, CountsTheStoresNumberOrOne) {
  struct Case {
    const char *value;
    const char *output;
  } cases[] = {{"2", "XpZ"}, {"1", "XYZ"}, {"zz", "XYZ"}, {"", "XYZ"}, {"-", "XYZ"}};
  for (const Case &c : cases) {
    // 'a' > store(5) VALUE endstore 'XYZ' back(value of store 5)
    // 'Y' > 'p'
    std::string table = "\xFE"
                        "a\xFD\xF0\x05";
    table += c.value;
    table += "\xEFXYZ\xEB\xC2\x01\x05\xFEY\xFDp\xFE";
    TableRun run(table);
    EXPECT_EQ(run.process("a"), c.output) << "'" << c.value << "'";
    EXPECT_TRUE(run.reports().empty()) << "'" << c.value << "'";
  }
}

} // namespace
} // namespace vel
