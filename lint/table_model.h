// A table's text as its changes: the begin section, the changes with the
// group each belongs to, and the define bodies, each with the tokens of its
// search side and of its replacement (over all the lines it spans). Entry
// point: readTableModel(). The tokens and names are views into the model's
// copy of the text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tokens.h"

namespace lint {

enum class EntryKind { Begin, Change, Define };

struct Entry {
  EntryKind kind = EntryKind::Change;
  int line = 0;                   // the line with the wedge
  std::vector<Token> search;      // before the wedge
  std::vector<Token> replacement; // after it, on this line and the lines it continues on
  std::string_view group;         // a change's group; empty for the changes before any header
};

struct GroupHeader {
  std::string_view name;
  int line = 0;
  int column = 0; // counted from 0
};

// A line without a wedge that adds to the replacement above it.
struct Continuation {
  int line = 0;
  int entryLine = 0; // the line of the change (or begin section) it continues
  Token first;       // its first token
};

struct TableModel {
  std::shared_ptr<const std::string> text; // what the views below look into
  std::vector<Entry> entries;
  std::vector<GroupHeader> headers;
  std::vector<Continuation> continuations;
  bool changesBeforeFirstHeader = false;
  // Options the begin section names.
  bool caseless = false;
  bool doublebyte = false;
};

TableModel readTableModel(std::string_view tableText);

// Whether a token is the keyword `name`.
inline bool isKeyword(const Token &token, std::string_view name) {
  return token.kind == TokenKind::Keyword && token.keyword == name;
}

// The entry whose kind is Begin, or null.
const Entry *beginSection(const TableModel &model);

} // namespace lint
