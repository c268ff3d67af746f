/*
 * Walks the tokens on both sides of each entry and files a keyword's parenthesised names under
 * stores or switches, depending on the keyword. The sets hold their own strings, because the token
 * names are views into the model's text and the model is gone once nameLists() returns.
 */
#include "name_lists.h"

#include "name_keywords.h"
#include "source_lines.h"
#include "table_model.h"

namespace lint {
namespace {

void addNames(const std::vector<Token> &tokens, NameLists &lists) {
  for (const Token &token : tokens) {
    if (token.kind != TokenKind::Keyword) {
      continue;
    }
    const bool store =
        kStoreAssigning.count(token.keyword) > 0 || kStoreReading.count(token.keyword) > 0;
    const bool switchName = kSwitchKeywords.count(token.keyword) > 0;
    for (std::string_view name : token.names) {
      if (store) {
        lists.stores.emplace(name);
      } else if (switchName) {
        lists.switches.emplace(name);
      }
    }
  }
}

} // namespace

NameLists nameLists(std::string_view tableText) {
  NameLists lists;
  if (isByteFormTable(tableText)) {
    return lists;
  }
  const TableModel model = readTableModel(tableText);
  for (const Entry &entry : model.entries) {
    addNames(entry.search, lists);
    addNames(entry.replacement, lists);
  }
  return lists;
}

} // namespace lint
