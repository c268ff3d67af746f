// Traps of matching: a change that matches without consuming input and
// whose replacement never moves on (it matches again at the same place for
// ever), a change that an earlier one always beats, and a change that
// caseless never lets match.
#include "checks.h"

#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    for (std::string_view name : token.names)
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

// For each entry, whether its replacement, with the defines it calls and
// the replacements next leads to, has a command that consumes input, ends
// processing or changes the active groups, on any path. The calls and the
// next steps form a graph, cycles and all: the entries that have such a
// command themselves are marked first, then, walking the edges backwards,
// every entry that leads to a marked one; each edge is walked once.
std::vector<bool> entriesThatMoveOn(const TableModel &model, bool endfileMatch) {
  static const std::set<std::string_view> kMovingOn = {"endfile", "fwd", "omit", "fwdu",
                                                       "omitu",   "use", "incl", "excl"};
  const size_t count = model.entries.size();
  std::unordered_map<std::string_view, size_t> defines; // the first define of each name
  for (size_t i = 0; i < count; ++i) {
    const Entry &entry = model.entries[i];
    if (entry.kind == EntryKind::Define && !entry.search.front().names.empty())
      defines.emplace(entry.search.front().names.front(), i);
  }
  std::vector<std::vector<size_t>> ledFrom(count); // the entries that lead to each
  std::vector<bool> movesOn(count, false);
  std::vector<size_t> marked;
  for (size_t i = 0; i < count; ++i) {
    for (const Token &token : model.entries[i].replacement) {
      if (token.kind != TokenKind::Keyword)
        continue;
      if (kMovingOn.count(token.keyword) > 0 || (endfileMatch && token.keyword == "dup"))
        movesOn[i] = true;
      if (token.keyword == "next" && i + 1 < count)
        ledFrom[i + 1].push_back(i);
      if (token.keyword == "do")
        for (std::string_view name : token.names)
          if (const auto body = defines.find(name); body != defines.end())
            ledFrom[body->second].push_back(i);
    }
    if (movesOn[i])
      marked.push_back(i);
  }
  while (!marked.empty()) {
    const size_t reached = marked.back();
    marked.pop_back();
    for (const size_t caller : ledFrom[reached])
      if (!movesOn[caller]) {
        movesOn[caller] = true;
        marked.push_back(caller);
      }
  }
  return movesOn;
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
  // Computed only when a change that matches nothing needs them: [0] for
  // other matches, [1] for an endfile match, after which dup ends too.
  std::vector<bool> moveOn[2];
  for (size_t i = 0; i < model.entries.size(); ++i) {
    const Entry &change = model.entries[i];
    if (change.kind != EntryKind::Change || !matchesNothing(model, change))
      continue;
    const bool endfile = hasEndfile(change.search);
    if (moveOn[endfile].empty())
      moveOn[endfile] = entriesThatMoveOn(model, endfile);
    if (moveOn[endfile][i])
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
  // Each change's key is its group's name, a zero byte (which no name
  // holds) and its search side, all kept in one text; each key then maps
  // to the line of its first change.
  struct Key {
    size_t start, length;
    const Entry *change;
  };
  std::string keyText;
  std::vector<Key> keys;
  for (const Entry &change : model.entries) {
    if (change.kind != EntryKind::Change)
      continue;
    const size_t start = keyText.size();
    keyText.append(change.group).push_back('\0');
    if (plainSearchBytes(change, keyText))
      keys.push_back({start, keyText.size() - start, &change});
    else
      keyText.resize(start);
  }
  std::unordered_map<std::string_view, int> firstLine(keys.size());
  for (const Key &key : keys) {
    const auto [earlier, isNew] = firstLine.emplace(
        std::string_view(keyText).substr(key.start, key.length), key.change->line);
    if (!isNew)
      warnAt(warnings, key.change->search.front(),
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
