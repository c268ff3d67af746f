// u numbers outside Unicode: beyond U+10FFFF, or a surrogate. The engine
// writes them in the UTF-8 scheme all the same, as bytes that no UTF-8
// reader accepts.
#include "checks.h"

namespace lint {
namespace {

std::string problemOf(uint32_t code) {
  if (code > 0x10FFFF)
    return "is beyond U+10FFFF, the last Unicode character";
  if (code >= 0xD800 && code <= 0xDFFF)
    return "is a surrogate (U+D800 to U+DFFF), not a character";
  return {};
}

void checkToken(const Token &token, Warnings &warnings) {
  if (token.kind != TokenKind::Number || !token.unicode || token.bytes.empty())
    return;
  const std::string problem = problemOf(token.codePoint);
  if (!problem.empty())
    warnAt(warnings, token,
           std::string(token.written) + " " + problem +
               ": the bytes it writes are not valid UTF-8");
}

} // namespace

void checkUnicodeValues(const TableModel &model, Warnings &warnings) {
  for (const Entry &entry : model.entries) {
    for (const Token &token : entry.search)
      checkToken(token, warnings);
    for (const Token &token : entry.replacement)
      checkToken(token, warnings);
  }
}

} // namespace lint
