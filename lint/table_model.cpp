// Reading a table's lines into its begin section, changes and defines.
#include "table_model.h"

#include <algorithm>

#include "source_lines.h"

namespace lint {
namespace {

// Builds the model in one pass. The last element of model_.entries is the entry still open, to
// which lines without a wedge add. A reader serves one read() only, since that moves the model
// out.
class ModelReader {
public:
  TableModel read(std::string_view text) {
    SourceLines source = readSourceLines(text);
    model_.text = std::move(source.text);
    std::vector<Token> tokens;
    for (const SourceLine &line : source.lines) {
      readLineTokens(line.text, tokens);
      for (Token &token : tokens)
        token.line = line.number;
      if (tokens.empty())
        continue;
      // The first wedge splits the line; a later one stays among the replacement's tokens.
      const auto wedge = std::find_if(tokens.begin(), tokens.end(),
                                      [](const Token &t) { return t.kind == TokenKind::Wedge; });
      if (wedge == tokens.end())
        continueReplacement(line.number, tokens);
      else
        startEntry(line.number,
                   {std::make_move_iterator(tokens.begin()), std::make_move_iterator(wedge)},
                   {std::make_move_iterator(wedge + 1), std::make_move_iterator(tokens.end())});
      if (fontMet_)
        break;
    }
    finishOptions();
    return std::move(model_);
  }

private:
  void startEntry(int line, std::vector<Token> search, std::vector<Token> replacement) {
    // Has to run before the new entry is pushed, as it takes the header off the end of the entry
    // that is last until then.
    takeGroupHeader();
    Entry entry;
    entry.line = line;
    entry.search = std::move(search);
    // begin counts only alone and as the first entry; anywhere else the line is an ordinary
    // change. define may stand at any position.
    if (model_.entries.empty() && entry.search.size() == 1 && isKeyword(entry.search[0], "begin"))
      entry.kind = EntryKind::Begin;
    else if (!entry.search.empty() && isKeyword(entry.search[0], "define"))
      entry.kind = EntryKind::Define;
    if (entry.kind == EntryKind::Change) {
      entry.group = group_;
      if (model_.headers.empty())
        model_.changesBeforeFirstHeader = true;
    }
    model_.entries.push_back(std::move(entry));
    addReplacement(replacement);
  }

  void continueReplacement(int line, std::vector<Token> &tokens) {
    // Recorded before addReplacement() moves the tokens away, so the first token is copied while
    // it is still whole.
    if (!model_.entries.empty())
      model_.continuations.push_back({line, model_.entries.back().line, tokens.front()});
    addReplacement(tokens);
  }

  // Tokens before the first change belong to no replacement; font ends the
  // table, as it does for the compiler.
  void addReplacement(std::vector<Token> &tokens) {
    for (Token &token : tokens) {
      if (isKeyword(token, "font")) {
        fontMet_ = true;
        return;
      }
      if (!model_.entries.empty())
        model_.entries.back().replacement.push_back(std::move(token));
      else if (isKeyword(token, "group"))
        pendingHeader_ = token;
    }
  }

  // A group(name) that is the last thing before a change line heads the
  // changes that follow.
  void takeGroupHeader() {
    Token header;
    // With 'a' > 'b' group(x) followed by a line 'c' > 'd', group(x) is popped, so the first
    // replacement is just 'b' and the second change belongs to x. Before a define the header is
    // taken too, and holds for the changes after it.
    if (!model_.entries.empty()) {
      std::vector<Token> &before = model_.entries.back().replacement;
      if (before.empty() || !isKeyword(before.back(), "group"))
        return;
      header = before.back();
      before.pop_back();
    } else if (pendingHeader_.kind == TokenKind::Keyword && !pendingHeader_.keyword.empty()) {
      header = pendingHeader_;
    } else {
      return;
    }
    group_ = header.names.empty() ? std::string_view() : header.names.front();
    model_.headers.push_back({group_, header.line, header.column});
  }

  // Waits until all lines are read, because the begin section's options may stand on lines that
  // continue it.
  void finishOptions() {
    const Entry *begin = beginSection(model_);
    if (!begin)
      return;
    for (const Token &token : begin->replacement) {
      model_.caseless = model_.caseless || isKeyword(token, "caseless");
      model_.doublebyte = model_.doublebyte || isKeyword(token, "doublebyte");
    }
  }

  TableModel model_;
  std::string_view group_;
  Token pendingHeader_;
  bool fontMet_ = false;
};

} // namespace

TableModel readTableModel(std::string_view tableText) { return ModelReader().read(tableText); }

// Looking at the front is enough, as the reader gives the Begin kind to no later entry. The
// pointer goes into model.entries, so it lasts only as long as that vector is left alone.
const Entry *beginSection(const TableModel &model) {
  if (!model.entries.empty() && model.entries.front().kind == EntryKind::Begin)
    return &model.entries.front();
  return nullptr;
}

} // namespace lint
