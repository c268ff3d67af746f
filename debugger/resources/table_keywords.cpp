/*
 * Builds the keyword list once, four words written here followed by the engine's rows, and finds
 * single words in it. The lookup sorts pointers into that list rather than copies, so the list
 * must not change after it is built.
 */
#include "resources/table_keywords.h"

#include "resources/engine_command_row.h"

#include <algorithm>

namespace {

KeywordArguments argumentsOf(const EngineCommandRow &row) {
  using namespace engine_command;
  switch (row.form) {
  case Counts:
    return KeywordArguments::Counts;
  case Doublebyte:
    return KeywordArguments::Bytes;
  // Names alone goes on to the second switch, where the name list decides which kind of name is
  // meant.
  case Names:
    break;
  default:
    return KeywordArguments::None;
  }
  switch (row.nameList) {
  case Stores:
    return KeywordArguments::Stores;
  case Switches:
    return KeywordArguments::Switches;
  case Groups:
    return KeywordArguments::Groups;
  case Defines:
    return KeywordArguments::Defines;
  case NoList:
    break;
  }
  return KeywordArguments::None;
}

std::vector<TableKeyword> buildKeywords() {
  using namespace keyword_side;
  // The compiler's own words: nl and tab on both sides, begin also on the
  // search side (the command table has it on the replacement side), use
  // and font on the replacement side.
  std::vector<TableKeyword> keywords = {
      {"nl", Search | Replace, KeywordArguments::None, false, false},
      {"tab", Search | Replace, KeywordArguments::None, false, false},
      {"use", Replace, KeywordArguments::Groups, false, false},
      {"font", Replace, KeywordArguments::None, false, true},
  };
  for (const EngineCommandRow &row : engine_command::kRows) {
    if (row.form == engine_command::NotKeyword) {
      continue;
    }
    // Just the search and replace bits are carried over. A row with neither gets 0 here and,
    // unless it is "begin", is listed by tableKeywords() but never found by findTableKeyword().
    uint8_t sides = 0;
    sides |= (row.sides & engine_command::Search) ? Search : 0;
    sides |= (row.sides & engine_command::Replace) ? Replace : 0;
    if (row.keyword == "begin") {
      sides |= Search;
    }
    keywords.push_back(
        {row.keyword, sides, argumentsOf(row), (row.sides & engine_command::Begin) != 0, false});
  }
  return keywords;
}

} // namespace

const std::vector<TableKeyword> &tableKeywords() {
  static const std::vector<TableKeyword> keywords = buildKeywords();
  return keywords;
}

// The word is compared as it stands, so one with capitals finds nothing. The result points into a
// static list and stays valid while the program runs.
const TableKeyword *findTableKeyword(std::string_view lowerWord, uint8_t side) {
  // Sorted once by word, for a binary search on every word of every line.
  static const std::vector<const TableKeyword *> sorted = [] {
    std::vector<const TableKeyword *> list;
    for (const TableKeyword &keyword : tableKeywords()) {
      list.push_back(&keyword);
    }
    std::sort(list.begin(), list.end(),
              [](const TableKeyword *a, const TableKeyword *b) { return a->word < b->word; });
    return list;
  }();
  const auto at = std::lower_bound(
      sorted.begin(), sorted.end(), lowerWord,
      [](const TableKeyword *keyword, std::string_view word) { return keyword->word < word; });
  // lower_bound gives the first word not less than the one sought, so equality still has to be
  // checked. One entry is tested, so a word for both sides needs both bits in it, as "nl" has: 1 |
  // 2 = 3.
  if (at == sorted.end() || (*at)->word != lowerWord || ((*at)->sides & side) == 0) {
    return nullptr;
  }
  return *at;
}
