// The tokens of one table line, found as the engine's lexer finds them:
// texts in quotes, numbers in their notations, the wedge, and words, which
// are keywords with their parenthesised names. A lone c starts a comment.
// A token's texts are views into the line it was read from, which must
// outlive it. Entry point: lineTokens().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lint {

enum class TokenKind {
  Text,     // 'text' or "text"
  Number,   // a byte, several hexadecimal bytes, or a u character
  Wedge,    // >
  Keyword,  // any other word
  Stranded, // a parenthesis that does not follow a keyword
};

struct Token {
  TokenKind kind = TokenKind::Keyword;
  int line = 0;                        // counted from 1 (set by the table model)
  int column = 0;                      // counted from 0
  std::string_view written;            // the token as it stands in the line
  std::string bytes;                   // Text and Number: the bytes it adds
  bool unicode = false;                // a Number in the u notation
  uint32_t codePoint = 0;              // its value
  std::string keyword;                 // Keyword: the name in lower case
  std::vector<std::string_view> names; // Keyword: the parenthesised names
};

// The tokens of a line up to its end or a comment.
std::vector<Token> lineTokens(std::string_view line);

// The same into `tokens`, emptied first, so that a reader of many lines
// can keep one vector for them all.
void readLineTokens(std::string_view line, std::vector<Token> &tokens);

} // namespace lint
