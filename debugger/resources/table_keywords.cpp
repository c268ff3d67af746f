#include "resources/table_keywords.h"

#include <algorithm>

namespace {

// The words the engine's command table uses in its columns, as this list
// reads them. Only the columns named here are taken from each row.
namespace engine_table {
inline constexpr uint8_t Search = 1, Replace = 2, Begin = 4, Internal = 8, ByteForm = 16;
enum Form { NotKeyword, Plain, Names, Counts, Doublebyte };
enum NameList { NoList, Stores, Switches, Groups, Defines };

struct Row {
  std::string_view keyword;
  unsigned sides;
  Form form;
  NameList nameList;
};

constexpr Row kRows[] = {
#define VEL_COMMAND(id, value, keyword, sides, form, parameter, nameList, usage)                   \
  {keyword, sides, form, nameList},
#include "resources/engine_commands.def"
#undef VEL_COMMAND
};
} // namespace engine_table

KeywordArguments argumentsOf(const engine_table::Row &row) {
  using namespace engine_table;
  switch (row.form) {
  case Counts:
    return KeywordArguments::Counts;
  case Doublebyte:
    return KeywordArguments::Bytes;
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
  for (const engine_table::Row &row : engine_table::kRows) {
    if (row.form == engine_table::NotKeyword) {
      continue;
    }
    uint8_t sides = 0;
    sides |= (row.sides & engine_table::Search) ? Search : 0;
    sides |= (row.sides & engine_table::Replace) ? Replace : 0;
    if (row.keyword == "begin") {
      sides |= Search;
    }
    keywords.push_back(
        {row.keyword, sides, argumentsOf(row), (row.sides & engine_table::Begin) != 0, false});
  }
  return keywords;
}

} // namespace

const std::vector<TableKeyword> &tableKeywords() {
  static const std::vector<TableKeyword> keywords = buildKeywords();
  return keywords;
}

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
  if (at == sorted.end() || (*at)->word != lowerWord || ((*at)->sides & side) == 0) {
    return nullptr;
  }
  return *at;
}
