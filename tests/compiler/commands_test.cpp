// The command table and what is derived from it: keywords of commands,
// parameter counts, search weights and the table line of a code position.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "instructions/code_format.h"
#include "instructions/commands.h"

namespace vel {
namespace {

TEST(CommandTable, ValuesAreUniqueCommandWords) {
  std::set<int> seen;
  for (const CommandInfo &c : allCommands()) {
    EXPECT_LT(c.value, 0) << c.keyword;
    EXPECT_GE(c.value, -128) << c.keyword;
    EXPECT_TRUE(seen.insert(c.value).second) << c.keyword;
    EXPECT_EQ(commandInfo(c.value), &c);
  }
  EXPECT_EQ(commandInfo(65), nullptr);
  EXPECT_EQ(commandInfo(-40), nullptr);  // no command has this value
  EXPECT_EQ(commandInfo(-300), nullptr); // not a command word
}

TEST(CommandTable, KeywordOfCommand) {
  struct Case {
    uint8_t opcode;
    bool search;
    const char *keyword;
  } cases[] = {
      {0xDA, false, "read"},    {0xC4, false, "UNKNOWN"}, {0xEE, false, "out"},
      {0xEE, true, "UNKNOWN"},  {0xD6, true, "any"},      {0xD6, false, "UNKNOWN"},
      {0xD2, true, "cont"},     {0xD2, false, "cont"},    {0xC1, true, "endfile"},
      {0xFE, false, "UNKNOWN"}, {0x00, false, "UNKNOWN"}, {0xBF, false, "doublebyte"},
  };
  for (const Case &c : cases)
    EXPECT_STREQ(keywordOfCommand(c.opcode, c.search), c.keyword) << int(c.opcode);
}

TEST(CommandTable, ParameterWords) {
  EXPECT_EQ(parameterWordCount(word(Command::Store)), 1);
  EXPECT_EQ(parameterWordCount(word(Command::Else)), 0);
  EXPECT_EQ(parameterWordCount(word(Command::HighBytePrefix)), 1);
  EXPECT_EQ(parameterWordCount(word(Command::StoreValue)), 2);
  EXPECT_EQ(parameterWordCount('a'), 0);
  EXPECT_TRUE(parameterInRange(ParameterKind::Store, 1000));
  EXPECT_FALSE(parameterInRange(ParameterKind::Store, 1001));
  EXPECT_FALSE(parameterInRange(ParameterKind::Group, 0));
  EXPECT_TRUE(parameterInRange(ParameterKind::Count, 32767));
  EXPECT_FALSE(parameterInRange(ParameterKind::Count, -5));
}

TEST(CodeFormat, SearchWeight) {
  const CodeWord prec = word(Command::Prec), any = word(Command::Any), wd = word(Command::Wd);
  struct Case {
    std::vector<CodeWord> search;
    int32_t weight;
  } cases[] = {
      {{'a', 'b', 'c', 'd', 'e'}, 50},
      {{'a', 'b', prec, 1}, 21},
      {{any, 1, 'x'}, 20},
      {{wd, 1, 'x'}, 12},
      {{word(Command::HighBytePrefix), 0x0141, 'A'}, 20},
      {{word(Command::Endfile)}, 10},
      {{}, 0},
  };
  for (const Case &c : cases) {
    std::vector<CodeWord> code = c.search;
    code.push_back(kWedgeMark);
    code.push_back('z');
    EXPECT_EQ(searchWeight(code.data(), 0, static_cast<int32_t>(code.size())), c.weight);
  }
  // A search side cut off by the end of the code stops there.
  const CodeWord truncated[] = {'a', prec};
  EXPECT_EQ(searchWeight(truncated, 0, 2), 11);
}

TEST(CodeFormat, LineOfPosition) {
  // Lines 1 and 2 hold code, line 3 is empty (it takes line 4's entry),
  // line 4 holds code; the closing entry is the code length.
  const std::vector<uint32_t> lines = {1, 5, 9, 9, 12};
  struct Case {
    int32_t position;
    int32_t line;
  } cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 4}, {11, 4}, {12, 5}};
  for (const Case &c : cases)
    EXPECT_EQ(lineOfPosition(lines, c.position), c.line) << c.position;
  // A byte-form table has the closing entry alone: every position is line 0.
  EXPECT_EQ(lineOfPosition({40}, 17), 0);
  // Tables of every length up to 40, with runs of equal entries (empty
  // lines): the count of entries not greater than each position.
  std::vector<uint32_t> table;
  for (uint32_t length = 0; length <= 40; ++length) {
    for (int32_t position = -1; position <= static_cast<int32_t>(length * 2 + 2); ++position) {
      const auto expected =
          std::upper_bound(table.begin(), table.end(), static_cast<uint32_t>(position));
      ASSERT_EQ(lineOfPosition(table, position), expected - table.begin())
          << "position " << position << " in " << length << " entries";
    }
    table.push_back(length / 2 * 3);
  }
}

} // namespace
} // namespace vel
