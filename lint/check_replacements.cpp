// Traps of the replacement side: an operand that takes in the text after
// it, a line that joins the replacement above it because it lacks its
// wedge, and a store that the begin section leaves open while nothing
// after it ever ends storing.
#include "checks.h"

#include <set>
#include <string_view>

namespace lint {
namespace {

// Commands whose operand is all the character words that follow them.
bool takesTextOperand(const Token &token) {
  static const std::set<std::string_view> kCommands = {"add",   "sub",  "mul",   "div",
                                                       "mod",   "ifeq", "ifneq", "ifgt",
                                                       "ifngt", "iflt", "ifnlt", "ifsubset"};
  return token.kind == TokenKind::Keyword && kCommands.count(token.keyword) > 0;
}

// Tokens that compile to character words.
bool isCharacterToken(const Token &token) {
  return token.kind == TokenKind::Text || token.kind == TokenKind::Number ||
         isKeyword(token, "nl") || isKeyword(token, "tab");
}

void checkOperandsOf(const std::vector<Token> &tokens, Warnings &warnings) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!takesTextOperand(tokens[i]))
      continue;
    size_t end = i + 1;
    while (end < tokens.size() && isCharacterToken(tokens[end]))
      ++end;
    if (end - i < 3)
      continue;
    std::string operand;
    for (size_t k = i + 1; k < end; ++k)
      operand.append(k > i + 1 ? " " : "").append(tokens[k].written);
    warnAt(warnings, tokens[i + 2],
           std::string(tokens[i + 2].written) + " runs on into the operand of " +
               tokens[i].keyword + ", which is " + operand +
               " together; put a command (such as begin) before it");
  }
}

bool startsLikeASearchSide(const Token &token) { return isCharacterToken(token); }

// Whether a replacement other than the begin section can end storing, so
// that a store the begin section leaves open may be meant (to keep text
// away from the output until then).
bool anyChangeEndsStoring(const TableModel &model) {
  for (const Entry &entry : model.entries)
    if (entry.kind != EntryKind::Begin)
      for (const Token &token : entry.replacement)
        if (isKeyword(token, "endstore") || isKeyword(token, "out"))
          return true;
  return false;
}

} // namespace

void checkOperandsRunningOn(const TableModel &model, Warnings &warnings) {
  for (const Entry &entry : model.entries)
    checkOperandsOf(entry.replacement, warnings);
}

void checkUnindentedContinuations(const TableModel &model, Warnings &warnings) {
  for (const Continuation &line : model.continuations) {
    if (line.first.column != 0 || !startsLikeASearchSide(line.first))
      continue;
    warnAt(warnings, line.first,
           "this line has no wedge, so it continues the replacement of line " +
               std::to_string(line.entryLine) +
               "; add the missing '>', or indent the line if it belongs there");
  }
}

void checkBeginSectionStoring(const TableModel &model, Warnings &warnings) {
  const Entry *begin = beginSection(model);
  if (!begin)
    return;
  const Token *open = nullptr;
  for (const Token &token : begin->replacement) {
    if (isKeyword(token, "store") || isKeyword(token, "append"))
      open = &token;
    else if (isKeyword(token, "endstore") || isKeyword(token, "out"))
      open = nullptr;
    else if (isKeyword(token, "do") && open)
      return; // the define may end the storing
  }
  if (!open || anyChangeEndsStoring(model))
    return;
  const std::string name(open->names.empty() ? std::string_view() : open->names.back());
  warnAt(warnings, *open,
         "the begin section stores into " + name +
             " and does not end it: all output would go into the store; add endstore");
}

} // namespace lint
