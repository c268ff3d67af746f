// Table source lexer: line reading, tokens, literal notations and the
// flush of the pending literal into character words.
#include "compiler/lexer.h"

#include <cstring>
#include <vector>

#include "compiler/compile_errors.h"

namespace vel {
namespace {

// Source text passes through here in stages. readLine fills the line buffer and resets the scan
// state, nextToken finds a token from cx.scan on, and compileLiteral appends the bytes of a string
// or number to cx.pending. Neighbouring literals therefore gather in one buffer until flushPending
// emits them as words and empties it. nextToken leaves cx.scan where it is, so the caller has to
// move it past a token before asking for the next.
bool isQuote(char c) { return c == '"' || c == '\''; }
bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) {
  return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int hexValue(char c) {
  if (isDecimalDigit(c))
    return c - '0';
  // Setting bit 0x20 folds capitals to lower case: 'B' (0x42) becomes 'b' (0x62) and gives 11. The
  // character must already have passed isHexDigit.
  return (c | 0x20) - 'a' + 10;
}
bool isTrailingSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Ends a word: blank, tab, wedge, quote or the end of the line.
bool endsWord(char c) { return c == '\0' || c == ' ' || c == '\t' || c == '>' || isQuote(c); }

// findToken hands its finding back instead of reporting it, so that lineStartsChange can look over
// a line silently and only nextToken raises the error.
enum class TokenProblem { None, UnmatchedQuote, LoneParenthesis };

// Finds the token at or after `from`. `skipParenthesised` makes a word run
// over a parenthesised stretch, as the test for a change line needs it.
Token findToken(const CompileContext &cx, int32_t from, bool skipParenthesised,
                TokenProblem &problem) {
  problem = TokenProblem::None;
  int32_t pos = from;
  while (cx.at(pos) == ' ' || cx.at(pos) == '\t')
    ++pos;
  // A token whose start equals its end means that nothing is left on the line.
  Token token{pos, pos};
  const char first = cx.at(pos);
  if (first == '\0')
    return token;
  if (isQuote(first)) {
    // Only the quote character that opened the string closes it, so the other kind may stand
    // inside. Without a closing quote the token takes the rest of the line.
    int32_t end = pos + 1;
    while (end < cx.lineLength && cx.line[end] != first)
      ++end;
    if (end < cx.lineLength) {
      token.end = end + 1;
    } else {
      token.end = cx.lineLength;
      problem = TokenProblem::UnmatchedQuote;
    }
    return token;
  }
  if (first == '>') {
    token.end = pos + 1;
    return token;
  }
  if (first == '(') {
    int32_t end = pos;
    while (end < cx.lineLength && cx.line[end] != ')')
      ++end;
    token.end = end < cx.lineLength ? end + 1 : cx.lineLength;
    problem = TokenProblem::LoneParenthesis;
    return token;
  }
  int32_t end = pos;
  while (!endsWord(cx.at(end))) {
    // Blanks and wedges between parentheses do not end the word here, so a '>' inside a parameter
    // list is not mistaken for the wedge of a change.
    if (skipParenthesised && cx.line[end] == '(') {
      while (end < cx.lineLength && cx.line[end] != ')')
        ++end;
      // Without this break the increment below would carry the end past the line.
      if (end == cx.lineLength)
        break;
    }
    ++end;
  }
  token.end = end;
  // A lone c or C starts a comment that runs to the end of the line.
  if (end - pos == 1 && (first == 'c' || first == 'C'))
    token.start = token.end = cx.lineLength;
  return token;
}

// Decimal or octal digits of [pos, end) as one byte value.
void appendRadixNumber(CompileContext &cx, int32_t pos, int32_t end, int radix) {
  const CompileError invalid =
      radix == 10 ? CompileError::InvalidDecimalDigit : CompileError::InvalidOctalDigit;
  const CompileError tooBig = radix == 10 ? CompileError::DecimalTooBig : CompileError::OctalTooBig;
  int value = 0;
  for (; pos < end; ++pos) {
    const char c = cx.line[pos];
    if (!isDecimalDigit(c) || c - '0' >= radix) {
      reportCompileError(cx, invalid);
      break;
    }
    value = value * radix + (c - '0');
    // Testing after each digit keeps the value small however many digits follow: it is at most 255
    // before the next digit is added.
    if (value >= 256) {
      reportCompileError(cx, tooBig);
      break;
    }
  }
  // One byte is appended even after an error, made from the digits read so far: octal 18 reports
  // the 8 and appends 1.
  cx.pending += static_cast<char>(value & 0xFF);
}

// Whether [pos, end) holds only hexadecimal digits; reports `invalid` if not.
bool checkHexDigits(CompileContext &cx, int32_t pos, int32_t end, CompileError invalid) {
  for (; pos < end; ++pos) {
    if (!isHexDigit(cx.line[pos])) {
      reportCompileError(cx, invalid);
      return false;
    }
  }
  return true;
}

// Hexadecimal bytes: an odd first digit alone, then pairs, high digit first.
void appendHexBytes(CompileContext &cx, int32_t pos, int32_t end) {
  if (!checkHexDigits(cx, pos, end, CompileError::InvalidHexDigit))
    return;
  // The digits 123 give the bytes 0x01 and 0x23; after the odd digit an even number remains for
  // the pairs.
  if ((end - pos) % 2 == 1) {
    cx.pending += static_cast<char>(hexValue(cx.line[pos]));
    ++pos;
  }
  for (; pos + 1 < end; pos += 2)
    cx.pending += static_cast<char>(hexValue(cx.line[pos]) * 16 + hexValue(cx.line[pos + 1]));
}

// A UCS4 code point written as UTF-8 in one to six bytes.
void appendUtf8(std::string &out, uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
    return;
  }
  // The number of continuation bytes, each of which carries six bits; the lead byte holds the bits
  // left over.
  int continuation = codePoint < 0x800       ? 1
                     : codePoint < 0x10000   ? 2
                     : codePoint < 0x200000  ? 3
                     : codePoint < 0x4000000 ? 4
                                             : 5;
  // Indexed by the number of continuation bytes. For 0x20AC that is 2, so the lead is 0xE0 | 0x2 =
  // 0xE2, followed by 0x82 and 0xAC.
  static constexpr uint8_t kLeadMarks[] = {0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
  out += static_cast<char>(kLeadMarks[continuation] | (codePoint >> (6 * continuation)));
  for (int i = continuation - 1; i >= 0; --i)
    out += static_cast<char>(0x80 | ((codePoint >> (6 * i)) & 0x3F));
}

void appendUcs4(CompileContext &cx, int32_t pos, int32_t end) {
  if (!checkHexDigits(cx, pos, end, CompileError::InvalidUcs4Digit))
    return;
  uint32_t codePoint = 0;
  for (; pos < end; ++pos)
    codePoint = (codePoint << 4) | static_cast<uint32_t>(hexValue(cx.line[pos]));
  // UTF-8 in six bytes reaches 0x7FFFFFFF; a larger value has no form.
  if (codePoint > 0x7FFFFFFF) {
    reportCompileError(cx, CompileError::InvalidUcs4Digit);
    return;
  }
  appendUtf8(cx.pending, codePoint);
}

// The arithmetic operand check of a flushed literal: empty, or a sign and
// up to ten digits below 2,000,000,000.
void checkArithmeticOperand(CompileContext &cx, const std::vector<CodeWord> &words) {
  size_t pos = 0;
  if (!words.empty() && (words[0] == '+' || words[0] == '-'))
    pos = 1;
  if (words.empty())
    return;
  // The sign does not count as a digit, but leading zeros do. A sign alone has no digits and is
  // reported as an invalid number. With ten digits the first one decides: 1999999999 passes and
  // 2000000000 is too big.
  const size_t digits = words.size() - pos;
  bool allDigits = digits > 0;
  for (size_t i = pos; i < words.size(); ++i)
    allDigits = allDigits && words[i] >= '0' && words[i] <= '9';
  if (!allDigits)
    reportCompileError(cx, CompileError::InvalidArithmeticNumber);
  else if (digits > 10 || (digits == 10 && words[pos] >= '2'))
    reportCompileError(cx, CompileError::ArithmeticNumberTooBig);
}

} // namespace

namespace {

bool endsLine(int byte) { return byte < 0 || byte == '\n' || byte == '\f' || byte == 0x1A; }

// Reads up to and including the next line end.
void skipRestOfLine(CompileContext &cx) {
  while (!endsLine(cx.source.readByte())) {
  }
}

} // namespace

void readLine(CompileContext &cx) {
  int32_t length = 0;
  char quote = 0;
  bool cut = false;
  for (;;) {
    const int byte = cx.source.readByte();
    if (endsLine(byte))
      break;
    if (byte == 0 || byte == '\r')
      continue;
    if (length == kLineRoom) {
      // The rest of the physical line is skipped, so that it is neither
      // compiled as code (the tail of a long comment) nor counted as
      // further lines, which would shift every later line number.
      cut = true;
      skipRestOfLine(cx);
      break;
    }
    char c = static_cast<char>(byte);
    if (quote) {
      if (c == quote)
        quote = 0;
    } else if (c == '\t') {
      c = ' ';
    } else if (isQuote(c)) {
      quote = c;
    }
    cx.line[length++] = c;
  }
  while (length > 0 && isTrailingSpace(cx.line[length - 1]))
    --length;
  cx.line[length] = '\0';
  cx.lineLength = length;
  cx.scan = 0;
  cx.errorPos = 0;
  cx.lastTokenEnd = 0;
  if (cut) {
    cx.lastTokenEnd = length;
    reportCompileErrorAt(cx, CompileError::LineTooLong, cx.state.currentLine + 1, length);
  }
}

bool lineStartsChange(const CompileContext &cx) {
  int32_t pos = 0;
  for (;;) {
    TokenProblem problem;
    const Token token = findToken(cx, pos, true, problem);
    if (token.empty())
      return false;
    // The length test is enough to tell the wedge from a string: a quoted ">" is three characters
    // long and starts with its quote.
    if (token.end - token.start == 1 && cx.line[token.start] == '>')
      return true;
    pos = token.end;
  }
}

Token nextToken(CompileContext &cx) {
  TokenProblem problem;
  const Token token = findToken(cx, cx.scan, false, problem);
  cx.lastTokenEnd = token.end;
  if (problem == TokenProblem::UnmatchedQuote)
    reportCompileErrorAt(cx, CompileError::UnmatchedQuote, cx.state.currentLine, cx.lineLength);
  else if (problem == TokenProblem::LoneParenthesis)
    reportCompileErrorAt(cx, CompileError::ParenthesisNotAdjacent, cx.state.currentLine,
                         token.start);
  // Set for an empty token too, where it points at the end of the line.
  cx.errorPos = token.start;
  return token;
}

bool isLiteralToken(const CompileContext &cx, Token token) {
  if (token.empty())
    return false;
  const char first = cx.line[token.start];
  // The second character separates numbers from keywords with the same first letter: d65 is a
  // number, while div is not, since i is no decimal digit.
  const char second = token.end - token.start > 1 ? cx.line[token.start + 1] : '\0';
  // Numbers without a prefix are octal, so a token starting with 8 or 9 is not a literal.
  if (isQuote(first) || (first >= '0' && first <= '7'))
    return true;
  switch (first) {
  case 'd':
  case 'D':
    return isDecimalDigit(second);
  case 'x':
  case 'X':
  case 'u':
  case 'U':
    return isHexDigit(second);
  default:
    return false;
  }
}

void compileLiteral(CompileContext &cx, Token token) {
  const char first = cx.line[token.start];
  if (isQuote(first)) {
    int32_t end = token.end;
    // The length test matters for a lone quote at the end of the line: it would otherwise count as
    // its own closing quote and make the length below negative.
    if (end - token.start >= 2 && cx.line[end - 1] == first)
      --end; // the closing quote; an unmatched string runs to the line's end
    cx.pending.append(cx.line + token.start + 1, static_cast<size_t>(end - token.start - 1));
    return;
  }
  int32_t pos = token.start;
  char notation = first;
  // The byte 65 can be written d65, 0d65, x41, 0x41, 101 or 0101. This chain sets the notation and
  // moves pos to the first digit after any prefix.
  if (first == '0' && token.end - token.start > 1) {
    const char marker = static_cast<char>(cx.line[pos + 1] | 0x20);
    if (marker == 'x' || marker == 'u' || marker == 'd') {
      notation = marker;
      pos += 2;
    } else {
      pos += 1;
    }
  } else if (first == '0') {
    // A bare 0 leaves no digits to read, and the octal branch then appends the byte 0.
    pos += 1;
  } else if (first > '7') {
    notation = static_cast<char>(first | 0x20);
    pos += 1;
  }
  switch (notation) {
  case 'x':
    appendHexBytes(cx, pos, token.end);
    break;
  case 'u':
    appendUcs4(cx, pos, token.end);
    break;
  case 'd':
    appendRadixNumber(cx, pos, token.end, 10);
    break;
  default:
    // The notation is still a digit here, which means octal.
    appendRadixNumber(cx, pos, token.end, 8);
    break;
  }
}

void flushPending(CompileContext &cx, Side side) {
  if (cx.pending.empty())
    return;
  std::vector<CodeWord> words;
  words.reserve(cx.pending.size() * 2);
  const auto *bytes = reinterpret_cast<const uint8_t *>(cx.pending.data());
  const size_t count = cx.pending.size();
  const bool packPairs = cx.doublebyteMode && side == Side::Search;
  for (size_t i = 0; i < count;) {
    // A pair needs both bytes at or above their minimums; a last byte without a partner, or one
    // that fails the test, becomes a word of its own.
    if (packPairs && i + 1 < count && bytes[i] >= cx.state.leadMinimum &&
        bytes[i + 1] >= cx.state.trailMinimum) {
      // Character words are non-negative, so the top bit of a pair travels as a prefix word. The
      // bytes 0x81 0x40 give the prefix and then 0x0140, from which 0x8140 can be restored.
      if (bytes[i] >= 0x80)
        words.push_back(word(Command::HighBytePrefix));
      words.push_back(static_cast<CodeWord>((bytes[i] * 256 + bytes[i + 1]) & 0x7FFF));
      i += 2;
    } else {
      words.push_back(static_cast<CodeWord>(bytes[i]));
      i += 1;
    }
  }
  for (CodeWord w : words)
    emitWord(cx, w);
  // The check sees the finished words, so a packed pair counts as a non-digit. The flag is cleared
  // so that it covers one literal only.
  if (cx.arithmeticOperand) {
    checkArithmeticOperand(cx, words);
    cx.arithmeticOperand = false;
  }
  cx.pending.clear();
}

} // namespace vel
