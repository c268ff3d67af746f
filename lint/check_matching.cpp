// Traps of matching: a change that matches without consuming input and
// whose replacement never moves on (it matches again at the same place for
// ever), a change that an earlier one always beats, and a change that
// caseless never lets match.
#include "checks.h"

#include <set>
#include <string_view>
#include <unordered_map>

namespace lint {
namespace {

// Whether a search-side token takes input: text, a character class or a
// cont of a store that something fills.
bool consumesInput(const TableModel &model, const Token &token) {
  if (token.kind == TokenKind::Text || token.kind == TokenKind::Number)
    return !token.bytes.empty();
  if (token.kind != TokenKind::Keyword)
    return false;
  static const std::set<std::string_view> kTaking = {"nl", "tab", "any", "anyu"};
  if (kTaking.count(token.keyword) > 0)
    return true;
  if (token.keyword == "cont")
    for (const std::string &name : token.names)
      if (storeIsAssigned(model, name))
        return true;
  return false;
}

bool matchesNothing(const TableModel &model, const Entry &change) {
  for (const Token &token : change.search)
    if (consumesInput(model, token))
      return false;
  return true;
}

bool hasEndfile(const std::vector<Token> &tokens) {
  for (const Token &token : tokens)
    if (isKeyword(token, "endfile"))
      return true;
  return false;
}

const Entry *defineNamed(const TableModel &model, const std::string &name) {
  for (const Entry &entry : model.entries)
    if (entry.kind == EntryKind::Define && !entry.search.front().names.empty() &&
        entry.search.front().names.front() == name)
      return &entry;
  return nullptr;
}

// Whether the replacement of entries[index] (with the defines it calls and
// the replacements next leads to) has a command that consumes input, ends
// processing or changes the active groups, on any path.
bool canMoveOn(const TableModel &model, size_t index, bool endfileMatch, int depth) {
  if (depth > 20 || index >= model.entries.size())
    return false;
  static const std::set<std::string_view> kMovingOn = {"endfile", "fwd", "omit", "fwdu",
                                                       "omitu",   "use", "incl", "excl"};
  for (const Token &token : model.entries[index].replacement) {
    if (token.kind != TokenKind::Keyword)
      continue;
    if (kMovingOn.count(token.keyword) > 0 || (endfileMatch && token.keyword == "dup"))
      return true;
    if (token.keyword == "next" && canMoveOn(model, index + 1, endfileMatch, depth + 1))
      return true;
    if (token.keyword == "do")
      for (const std::string &name : token.names)
        if (const Entry *body = defineNamed(model, name);
            body && canMoveOn(model, static_cast<size_t>(body - model.entries.data()), endfileMatch,
                              depth + 1))
          return true;
  }
  return false;
}

// Appends the bytes of a search side made of text alone to `bytes`; false
// when it holds anything else, or nothing.
bool plainSearchBytes(const Entry &change, std::string &bytes) {
  const size_t before = bytes.size();
  for (const Token &token : change.search) {
    if (token.kind == TokenKind::Text || token.kind == TokenKind::Number)
      bytes += token.bytes;
    else if (isKeyword(token, "nl"))
      bytes += '\r';
    else if (isKeyword(token, "tab"))
      bytes += '\t';
    else
      return false;
  }
  return bytes.size() > before;
}

// The first token of the search side as it is compiled: leading prec
// tests move behind it.
const Token *firstSearchToken(const Entry &change) {
  for (const Token &token : change.search)
    if (token.written.compare(0, 5, "prec(") != 0)
      return &token;
  return nullptr;
}

} // namespace

void checkRunawayChanges(const TableModel &model, Warnings &warnings) {
  for (size_t i = 0; i < model.entries.size(); ++i) {
    const Entry &change = model.entries[i];
    if (change.kind != EntryKind::Change || !matchesNothing(model, change))
      continue;
    const bool endfile = hasEndfile(change.search);
    if (canMoveOn(model, i, endfile, 0))
      continue;
    Token where; // an empty search side: the start of the line
    where.line = change.line;
    if (!change.search.empty())
      where = change.search.front();
    warnAt(warnings, where,
           endfile ? "this change matches the end of the input without consuming any, and "
                     "nothing in its replacement ends processing, so it matches again for ever; "
                     "add endfile to the replacement"
                   : "this change consumes no input, and nothing in its replacement consumes any "
                     "or ends processing, so it matches again at the same place for ever");
  }
}

void checkChangesThatNeverWin(const TableModel &model, Warnings &warnings) {
  // The group's name, a zero byte (which no name holds) and the search
  // side, to the line of its first change.
  std::unordered_map<std::string, int> firstLine;
  for (const Entry &change : model.entries) {
    std::string key = change.group + '\0';
    if (change.kind != EntryKind::Change || !plainSearchBytes(change, key))
      continue;
    const auto [earlier, isNew] = firstLine.emplace(std::move(key), change.line);
    if (!isNew)
      warnAt(warnings, change.search.front(),
             "this change never wins: the change of line " + std::to_string(earlier->second) +
                 " has the same search side and comes first");
  }
}

void checkCapitalsUnderCaseless(const TableModel &model, Warnings &warnings) {
  if (!model.caseless || model.doublebyte)
    return;
  for (const Entry &change : model.entries) {
    if (change.kind != EntryKind::Change)
      continue;
    const Token *first = firstSearchToken(change);
    if (!first || (first->kind != TokenKind::Text && first->kind != TokenKind::Number) ||
        first->bytes.empty() || first->bytes[0] < 'A' || first->bytes[0] > 'Z')
      continue;
    warnAt(warnings, *first,
           "under caseless a change that begins with a capital never matches: the input is "
           "looked up in lower case; begin it with a small letter");
  }
}

} // namespace lint
