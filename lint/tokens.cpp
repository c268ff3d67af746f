// Splitting a line into tokens and turning literals into bytes.
#include "tokens.h"

#include <algorithm>
#include <cctype>

namespace lint {
namespace {

bool isQuote(char c) { return c == '"' || c == '\''; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDecimal(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
// Expects a hexadecimal digit. Setting bit 0x20 turns a capital into its small letter, so 'F'
// gives 15 as 'f' does.
int hexValue(char c) { return isDecimal(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
// An opening parenthesis does not end a word, so a keyword and the start of its name list stay
// together.
bool endsWord(char c) { return c == '\0' || isBlank(c) || c == '>' || isQuote(c); }

// Takes codes of up to 31 bits, which need up to six bytes. 0xE9 needs one continuation byte: the
// lead is 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
std::string utf8Of(uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
    return out;
  }
  const int continuations = code < 0x800       ? 1
                            : code < 0x10000   ? 2
                            : code < 0x200000  ? 3
                            : code < 0x4000000 ? 4
                                               : 5;
  static const unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
  out += static_cast<char>(kLead[continuations] | (code >> (6 * continuations)));
  for (int k = continuations - 1; k >= 0; --k)
    out += static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F));
  return out;
}

// Hexadecimal digits as bytes: an odd first digit alone, then pairs.
std::string hexBytes(std::string_view digits) {
  std::string out;
  size_t i = 0;
  // "abc" gives the bytes 0x0A and 0xBC.
  if (digits.size() % 2 == 1)
    out += static_cast<char>(hexValue(digits[i++]));
  for (; i + 1 < digits.size(); i += 2)
    out += static_cast<char>(hexValue(digits[i]) * 16 + hexValue(digits[i + 1]));
  return out;
}

// True for no digits at all, so callers that need at least one test for that themselves.
bool allOf(std::string_view digits, bool (*isDigit)(char)) {
  for (char c : digits)
    if (!isDigit(c))
      return false;
  return true;
}

bool isOctal(char c) { return c >= '0' && c <= '7'; }

// One byte from decimal or octal digits; nothing when they are not valid.
std::string byteOf(std::string_view digits, int base) {
  if (digits.empty() || !allOf(digits, base == 8 ? isOctal : isDecimal))
    return {};
  unsigned value = 0;
  for (char c : digits) {
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(c - '0');
    // Tested at every digit, so that a long number cannot overflow value. Octal 377 gives 255,
    // while 400 reaches 256 and gives nothing.
    if (value > 255)
      return {};
  }
  return std::string(1, static_cast<char>(value));
}

void readUnicode(Token &token, std::string_view digits) {
  // Set before the digits are checked: a token with bad digits still counts as a u number, but
  // gets no code point and no bytes.
  token.unicode = true;
  if (digits.empty() || !allOf(digits, isHex))
    return;
  uint32_t code = 0;
  for (char c : digits)
    code = (code << 4) | static_cast<uint32_t>(hexValue(c));
  token.codePoint = code;
  // utf8Of() can encode 31 bits, so the top bit is masked off for the bytes; codePoint is set from
  // the unmasked value.
  token.bytes = utf8Of(code & 0x7FFFFFFF);
}

// A token of digits and notation letters is a number when it begins as one.
bool readNumber(Token &token) {
  // The word must not be empty. Once its beginning picks a branch it is a number, even if the rest
  // is invalid: 19 starts as octal, fails on the 9 and becomes a number without bytes. The letter
  // forms need a digit next, which keeps define a keyword.
  const std::string_view w = token.written;
  const char first = w[0];
  const char second = w.size() > 1 ? w[1] : '\0';
  const char lower = static_cast<char>(first | 0x20);
  if (first == '0' && (second | 0x20) == 'x') {
    token.bytes = allOf(w.substr(2), isHex) ? hexBytes(w.substr(2)) : "";
  } else if (first == '0' && (second | 0x20) == 'u') {
    readUnicode(token, w.substr(2));
  } else if (first == '0' && (second | 0x20) == 'd') {
    token.bytes = byteOf(w.substr(2), 10);
  } else if (first == '0') {
    // A lone 0 is the zero byte; byteOf() would get no digits and return nothing.
    token.bytes = w.size() == 1 ? std::string(1, '\0') : byteOf(w.substr(1), 8);
  } else if (first >= '1' && first <= '7') {
    token.bytes = byteOf(w, 8);
  } else if (lower == 'd' && isDecimal(second)) {
    token.bytes = byteOf(w.substr(1), 10);
  } else if (lower == 'x' && isHex(second)) {
    token.bytes = allOf(w.substr(1), isHex) ? hexBytes(w.substr(1)) : "";
  } else if (lower == 'u' && isHex(second)) {
    readUnicode(token, w.substr(1));
  } else {
    return false;
  }
  token.kind = TokenKind::Number;
  return true;
}

class LineScanner {
public:
  explicit LineScanner(std::string_view line) : line_(line) {}

  void all(std::vector<Token> &tokens) {
    tokens.clear();
    for (;;) {
      while (isBlank(at(pos_)))
        ++pos_;
      if (at(pos_) == '\0')
        return;
      Token token = next();
      // The size test keeps c with a parenthesis attached from counting as a comment. The rest of
      // the line is not read.
      if (token.kind == TokenKind::Keyword && token.keyword == "c" && token.written.size() == 1)
        return; // a comment
      tokens.push_back(std::move(token));
    }
  }

private:
  // Past the end it gives '\0', which lets the scanning loops stop without testing bounds.
  char at(size_t i) const { return i < line_.size() ? line_[i] : '\0'; }

  Token next() {
    Token token;
    token.column = static_cast<int>(pos_);
    const size_t start = pos_;
    const char first = at(pos_);
    if (isQuote(first)) {
      size_t end = line_.find(first, pos_ + 1);
      end = end == std::string_view::npos ? line_.size() : end + 1;
      token.kind = TokenKind::Text;
      token.written = line_.substr(start, end - start);
      // Without a closing quote the text runs to the end of the line and its bytes stay empty. For
      // 'ab' at column 0, end is 4 and inner is 2.
      const size_t inner = end - start >= 2 && line_[end - 1] == first ? end - start - 2 : 0;
      token.bytes = std::string(line_.substr(start + 1, inner));
      pos_ = end;
    } else if (first == '>') {
      token.kind = TokenKind::Wedge;
      token.written = ">";
      ++pos_;
    } else if (first == '(') {
      const size_t close = line_.find(')', pos_);
      pos_ = close == std::string_view::npos ? line_.size() : close + 1;
      token.kind = TokenKind::Stranded;
      token.written = line_.substr(start, pos_ - start);
    } else {
      size_t end = pos_;
      while (!endsWord(at(end)))
        ++end;
      token.written = line_.substr(start, end - start);
      // Set before readKeyword(), which may move the position further on but not back.
      pos_ = end;
      if (!readNumber(token))
        readKeyword(token, start);
    }
    return token;
  }

  // The keyword's name, and its names in parentheses read as the keyword
  // compiler reads them, which may go on past the word's end.
  void readKeyword(Token &token, size_t start) {
    const size_t open = token.written.find('(');
    token.keyword = std::string(token.written.substr(0, open));
    for (char &c : token.keyword)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (open == std::string_view::npos)
      return;
    size_t p = start + open;
    // In store(a, b) the word ends at the blank, as "store(a,", yet this loop goes on along the
    // line and collects a and b. Empty parentheses give one empty name.
    while (at(p) == '(' || at(p) == ',') {
      ++p;
      while (isBlank(at(p)))
        ++p;
      const size_t nameStart = p;
      while (at(p) != '\0' && at(p) != ',' && at(p) != ')' && !isBlank(at(p)))
        ++p;
      token.names.push_back(line_.substr(nameStart, p - nameStart));
      while (isBlank(at(p)))
        ++p;
      if (at(p) == ')') {
        ++p;
        break;
      }
    }
    // In store(a)b the names end before the word does; taking the larger position keeps the b from
    // being read again as a token.
    pos_ = std::max(pos_, p);
  }

  std::string_view line_;
  size_t pos_ = 0;
};

} // namespace

std::vector<Token> lineTokens(std::string_view line) {
  std::vector<Token> tokens;
  readLineTokens(line, tokens);
  return tokens;
}

// Replaces what the vector held but lets a caller reuse its room from line to line. Names and
// quoted text in the tokens are views into the line, whose characters must outlive them.
void readLineTokens(std::string_view line, std::vector<Token> &tokens) {
  LineScanner(line).all(tokens);
}

} // namespace lint
