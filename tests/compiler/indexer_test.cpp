// Indexing a compiled table: the order of the changes in each group, group
// headers, the define table, the begin-section options, windowMinimum and
// the limits with their messages.
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "compiler/names.h"

namespace vel::test {
namespace {

// The search sides of group `g` in the order the executor tries them, with
// "|" before the first command-led change.
std::vector<std::string> groupOrder(const EngineState &s, int32_t g) {
  // Collects the group's slice of the change list as disassembled search sides. When
  // groupCommandStart equals groupEnd the loop ends before reaching it, so a group without
  // command-led changes gets no bar.
  std::vector<std::string> order;
  for (int32_t e = s.groupStart[g]; e < s.groupEnd[g]; ++e) {
    const int32_t pos = s.changeList[static_cast<size_t>(e)];
    int32_t wedge = pos;
    // Steps over parameter words together with their command, so that a parameter whose value
    // equals the wedge mark is not taken for the end of the search side.
    while (s.code[wedge] != kWedgeMark)
      wedge += 1 + parameterWordCount(s.code[wedge]);
    if (e == s.groupCommandStart[g])
      order.push_back("|");
    order.push_back(disassembleWords(s, pos, wedge));
  }
  return order;
}

using Order = std::vector<std::string>;

// Under one first character the heavier search side comes first: 'abc' weighs 30, 'ab' 20 and 'a'
// 10. A prec adds only 1, so 'a' prec(x) at 11 stands behind 'a' 'b' at 20. With unsorted the
// written order stays.
TEST(ChangeOrder, ByFirstCharacterThenWeight) {
  struct Case {
    std::string table;
    Order order;
  } cases[] = {
      {"'ab' > 'x'\n'a' > 'y'\n'abc' > 'z'\n'b' > 'w'", {"'abc'", "'ab'", "'a'", "'b'"}},
      {"begin > unsorted\n'ab' > 'x'\n'a' > 'y'\n'abc' > 'z'\n'b' > 'w'",
       {"'ab'", "'a'", "'abc'", "'b'"}},
      // nl is a character and sorts among them; any leads the command-led.
      {"any(x) > 'a'\n'z' > 'b'\nnl > 'c'", {"nl", "'z'", "|", "any(x)"}},
      {"'a' prec(x) > 'a'\n'a' 'b' > 'b'", {"'ab'", "'a' prec(x)"}},
      // Equal weights keep source order, also among command-led changes.
      {"fol(x) 'q' > '1'\nany(x) > '2'\n'b' > '3'\n'a' > '4'\n'c' > '5'\nwd(y) > '6'",
       {"'a'", "'b'", "'c'", "|", "fol(x) 'q'", "any(x)", "wd(y)"}},
      {"'a' > 'b'", {"'a'"}},
      {"", {}},
  };
  for (const Case &c : cases) {
    LoadedTable t(c.table + "\n");
    ASSERT_EQ(t.result, 0) << c.table;
    EXPECT_EQ(groupOrder(t.state(), 1), c.order) << c.table;
  }
}

// Without command-led changes their part of the group is an empty range at the group's end, so a
// walk from groupStart to groupCommandStart covers the whole group.
TEST(ChangeOrder, CommandLedWithoutCommandsGivesGroupEnd) {
  LoadedTable t("'a' > 'b'\n");
  EXPECT_EQ(t.state().groupCommandStart[1], t.state().groupEnd[1]);
}

// The changes of main lie at 7 and 11 in the code but are listed as 11, 7, because 'b' sorts
// before 'c'. Sorting reorders the entries of changeList; the code itself stays in source order.
TEST(GroupIndex, HeadersSplitTheChangeList) {
  LoadedTable t("'a' > 'b'\ngroup(main)\n'c' > 'd'\n'b' > 'e'\ngroup(other)\n'x' > 'y'\n");
  ASSERT_EQ(t.result, 0);
  const EngineState &s = t.state();
  // The compiler chooses the number of a named group, so it is looked up by name. The result is
  // used unchecked: the name must occur in the table.
  const int32_t main = findName(s, Groups, "main")->number;
  const int32_t other = findName(s, Groups, "other")->number;
  EXPECT_EQ(groupOrder(s, 1), (Order{"'a'"}));
  EXPECT_EQ(groupOrder(s, main), (Order{"'b'", "'c'"}));
  EXPECT_EQ(groupOrder(s, other), (Order{"'x'"}));
  // The header's group command became a change mark.
  EXPECT_EQ(t.dump(), "@1 L1: 'a' > 'b'\n"
                      "@4 L2: group(main)\n"
                      "@7 L3: 'c' > 'd'\n"
                      "@11 L4: 'b' > 'e'\n"
                      "@14 L5: group(other)\n"
                      "@17 L6: 'x' > 'y'\n"
                      "@20: end\n"
                      "group 1: @1\n"
                      "group main: @11 @7\n"
                      "group other: @17\n");
}

// Group 1 takes the changes before the first header. Here there are none, so its start and end
// coincide and a loop over it does nothing.
TEST(GroupIndex, FirstLineHeaderLeavesGroup1Empty) {
  LoadedTable t("group(main)\n'a' > 'b'\n'c' > 'd'\n");
  ASSERT_EQ(t.result, 0);
  const EngineState &s = t.state();
  EXPECT_EQ(s.groupStart[1], s.groupEnd[1]);
  EXPECT_EQ(groupOrder(s, findName(s, Groups, "main")->number), (Order{"'a'", "'c'"}));
}

// A group command opens a group when it stands directly before a change. Here group(a) is followed
// by another group command, so it stays an ordinary command in the replacement of 'a', and
// group(b) is the header.
TEST(GroupIndex, GroupCommandNotBeforeAChangeStays) {
  LoadedTable t("'a' > 'b'\ngroup(a)\ngroup(b)\n'x' > 'y'\n");
  ASSERT_EQ(t.result, 0);
  EXPECT_EQ(t.code(), "'a' > 'b' group(a)\ngroup(b)\n'x' > 'y'\nend\n");
}

// The first group(a) is followed at once by group(b) and gathers no changes, so the later group(a)
// is the first to fill the group and does not count as a second definition.
TEST(GroupIndex, EmptyGroupMayBeOpenedAgain) {
  LoadedTable t("group(a)\ngroup(b)\n'x' > 'y'\ngroup(a)\n'z' > 'w'\n");
  ASSERT_EQ(t.result, 0);
  const EngineState &s = t.state();
  EXPECT_EQ(groupOrder(s, findName(s, Groups, "a")->number), (Order{"'z'"}));
}

// In the second table the clash is with the unnamed group 1, which already holds '1' when group(1)
// tries to open it. This failure is reported in a message box and not through the compile-error
// callback, hence the empty error list beside the result -2.
TEST(GroupIndex, GroupWithChangesDefinedTwice) {
  struct Case {
    std::string table;
    std::string message;
  } cases[] = {
      {"group(a)\n'1' > 'x'\ngroup(b)\n'2' > 'x'\ngroup(a)\n'3' > 'x'",
       "?VEL-F-Group a multiply defined\n"},
      {"'1' > 'x'\ngroup(1)\n'2' > 'x'", "?VEL-F-Group 1 multiply defined\n"},
  };
  for (const Case &c : cases) {
    LoadedTable t(c.table + "\n");
    EXPECT_EQ(t.result, -2);
    EXPECT_TRUE(t.errors.empty());
    EXPECT_EQ(t.messages(),
              c.message + "VelLoadTable encountered VEL error.  Fix problem and rerun!\n");
  }
}

// Only the 'a' change is listed; a define's body is reached through defineTable by the define's
// number. The body begins one word behind the entry, so for g the words from entry + 1 up to entry
// + 2 are 'y'.
TEST(DefineTable, BodiesAreNotChanges) {
  LoadedTable t("'a' > do(f)\ndefine(f) > 'x'\ndefine(g) > 'y'\ndefine(f) > 'z'\n");
  ASSERT_EQ(t.result, 0);
  const EngineState &s = t.state();
  EXPECT_EQ(s.changeList.size(), 1u);
  const int32_t f = findName(s, Defines, "f")->number;
  const int32_t g = findName(s, Defines, "g")->number;
  // A define defined twice keeps its last body; entries point at the wedge.
  EXPECT_EQ(disassembleWords(s, s.defineTable[f], s.defineTable[f] + 2), "[wedge mark] 'z'");
  EXPECT_EQ(disassembleWords(s, s.defineTable[g] + 1, s.defineTable[g] + 2), "'y'");
  // Number 1 belongs to neither f nor g, so its slot stays unset.
  EXPECT_EQ(s.defineTable[1], kNoPosition);
}

// The load result is 1 for a binary table and 0 for the others that load. Beside doublebyte the
// binary keyword is dropped with a warning, and the result is 0 again.
TEST(Options, FromTheBeginSection) {
  struct Case {
    std::string table;
    bool binary, doublebyte, unsorted, utf8;
    int32_t result;
    std::string messages;
  } cases[] = {
      {"begin > binary", true, false, false, false, 1, ""},
      {"begin > unsorted utf8", false, false, true, true, 0, ""},
      {"begin > binary doublebyte", false, true, false, false, 0,
       "VEL-Warning binary keyword ignored, incompatible with doublebyte\n\n"},
      {"begin > doublebyte(201,100)", false, true, false, false, 0, ""},
      {"begin > doublebyte(201,100,150)", false, true, false, false, 0,
       "Warning, doublebyte command has more than two arguments, others ignored\n"
       "Warning, doublebyte settings inconsistent.  Verify it is specified correctly in begin "
       "section\n"},
      // Only the begin section counts.
      {"'a' > binary unsorted utf8 doublebyte", false, false, false, false, 0, ""},
      {"'a' > 'b'\nbegin > binary", false, false, false, false, -2, ""},
  };
  for (const Case &c : cases) {
    LoadedTable t(c.table + "\n");
    ASSERT_EQ(t.result, c.result) << c.table;
    // A refused table has no handle, and state() reads through the handle, so the checks below are
    // for loaded tables only.
    if (!t.handle)
      continue;
    EXPECT_EQ(t.state().binary, c.binary) << c.table;
    EXPECT_EQ(t.state().doublebyte, c.doublebyte) << c.table;
    EXPECT_EQ(t.state().unsorted, c.unsorted) << c.table;
    EXPECT_EQ(t.state().utf8, c.utf8) << c.table;
    EXPECT_EQ(t.messages(), c.messages) << c.table;
  }
}

// At ten a character and one for prec, 301 characters with prec(p) weigh 3011; the expected 301 is
// a tenth of that, rounded down. The same sum gives 1 for 'a', where the floor of 300 applies.
TEST(WindowMinimum, HeaviestSearchSideOrAtLeast300) {
  struct Case {
    std::string search;
    int32_t minimum;
  } cases[] = {
      {"'a'", 300},
      {"'" + std::string(400, 'x') + "'", 400},
      {"'" + std::string(301, 'x') + "' prec(p)", 301},
  };
  for (const Case &c : cases) {
    LoadedTable t("'b' > 'c'\n" + c.search + " > 'y'\n");
    ASSERT_EQ(t.result, 0);
    EXPECT_EQ(t.state().windowMinimum, c.minimum);
  }
}

TEST(Limits, SixteenThousandChanges) {
  std::string table;
  for (int i = 0; i < 16000; ++i)
    table += "'" + std::to_string(i) + "' > 'x'\n";
  {
    // Exactly 16000 changes still load. The inner block unloads this table before the next one,
    // with a single change more, is tried.
    LoadedTable t(table);
    ASSERT_EQ(t.result, 0);
    EXPECT_EQ(t.state().changeList.size(), 16000u);
    // Of the numbers only 0 itself is written with a leading 0, so '0' is the one change under the
    // lowest digit and comes first.
    EXPECT_EQ(groupOrder(t.state(), 1).front(), "'0'");
  }
  LoadedTable t(table + "'last' > 'x'\n");
  EXPECT_EQ(t.result, -2);
  EXPECT_EQ(t.messages(), "?VEL-F-Too many changes, limit is 16000\n"
                          "VelLoadTable encountered VEL error.  Fix problem and rerun!\n");
}

} // namespace
} // namespace vel::test

namespace vel::test {
namespace {

TEST(ByteForm, FontMarkEndsTheUsableCode) {
  // The literal is split before each letter because a hex escape would swallow a following a, b, c
  // or d as further digits.
  LoadedTable t(std::string("\xFE"
                            "a\xFD"
                            "b\xFE\xFF"
                            "c\xFD"
                            "d\xFE"));
  ASSERT_EQ(t.result, 0);
  EXPECT_EQ(t.messages(), "?VEL-W-Font section of table is ignored in VEL\n");
  // The usable code ends at the font mark's own position: mark 0, 'a' 1, wedge 2, 'b' 3, mark 4,
  // font mark 5. Nothing behind it enters the change list.
  EXPECT_EQ(t.state().codeEnd, 5);
  EXPECT_EQ(t.state().changeList, (std::vector<int32_t>{1}));
  EXPECT_EQ(t.dump(), "@1: 'a' > 'b'\n@4: end\n@5: font section ignored\ngroup 1: @1\n");
}

TEST(ByteForm, ParametersOutOfRangeOrMissingAreShownNotFollowed) {
  // A command word as a store number, and a store cut off by the code end.
  LoadedTable bad(std::string("\xFE"
                              "a\xFD\xF0\xC7\xFE"));
  // Read as a signed byte, 0xC7 is 199 - 256 = -57, which is no store number. The table loads all
  // the same, and the disassembly marks the value with a question mark.
  ASSERT_EQ(bad.result, 0);
  EXPECT_EQ(bad.code(), "'a' > store(?-57)\nend\n");
  LoadedTable cut(std::string("\xFE"
                              "a\xFD\xF0"));
  ASSERT_EQ(cut.result, 0);
  // No change mark follows the cut-off store, so the listing has no end line either.
  EXPECT_EQ(cut.code(), "'a' > store(<missing>)\n");
  // The group command at 3 and its number 0x7F at 4 stand directly before the mark at 5, so the
  // change at 6 opens group 127.
  LoadedTable header(std::string("\xFE"
                                 "a\xFD\xDE\x7F\xFE"
                                 "b\xFD"
                                 "c\xFE"));
  ASSERT_EQ(header.result, 0);
  // Group 127 is a header; the words before the first change form group 1.
  EXPECT_EQ(header.dump(), "@1: 'a' >\n@3: group(127)\n@6: 'b' > 'c'\n@9: end\n"
                           "group 1: @1\ngroup 127: @6\n");
}

} // namespace
} // namespace vel::test
