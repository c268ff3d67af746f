#include "editor/table_tokenizer.h"

#include "resources/table_keywords.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kKeywordRoom = 20; // the compiler compares only this much of a keyword

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isQuote(QChar c) { return c == u'"' || c == u'\''; }
bool isDecimal(QChar c) { return c >= u'0' && c <= u'9'; }
bool isHex(QChar c) { return isDecimal(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
bool isAsciiAlnum(QChar c) {
  return isDecimal(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QChar at(QStringView line, int i) { return i < line.size() ? line[i] : QChar(); }

// A word ends before a blank, a wedge, a quote or the end of the line;
// parentheses and commas belong to it.
int wordEnd(QStringView line, int i) {
  while (i < line.size() && !isBlank(line[i]) && line[i] != u'>' && !isQuote(line[i])) {
    ++i;
  }
  return i;
}

int skipBlanks(QStringView line, int i) {
  while (i < line.size() && isBlank(line[i])) {
    ++i;
  }
  return i;
}

// Past a quoted text starting at `i`: the closing quote, or the line's end.
int stringEnd(QStringView line, int i) {
  const int close = int(line.indexOf(line[i], i + 1));
  return close < 0 ? int(line.size()) : close + 1;
}

// Past a parenthesis that follows no keyword: its closing one, or the end.
int strandedEnd(QStringView line, int i) {
  const int close = int(line.indexOf(u')', i + 1));
  return close < 0 ? int(line.size()) : close + 1;
}

bool isComment(QStringView line, int start, int end) {
  return end == start + 1 && (line[start] == u'c' || line[start] == u'C');
}

// A number by its first characters: 1 to 7, 0 and anything, d with a
// decimal digit, x or u with a hexadecimal one (either case).
bool startsNumber(QStringView line, int i) {
  const QChar c = line[i];
  const QChar next = at(line, i + 1);
  if (c >= u'0' && c <= u'7') {
    return true;
  }
  if (c == u'd' || c == u'D') {
    return isDecimal(next);
  }
  if (c == u'x' || c == u'X' || c == u'u' || c == u'U') {
    return isHex(next);
  }
  return false;
}

// Whether the line starts a change: a wedge before its end or a comment,
// outside quotes and stray parentheses.
bool startsChange(QStringView line) {
  int i = 0;
  while ((i = skipBlanks(line, i)) < line.size()) {
    const QChar c = line[i];
    if (c == u'>') {
      return true;
    }
    if (isQuote(c)) {
      i = stringEnd(line, i);
    } else if (c == u'(') {
      i = strandedEnd(line, i);
    } else {
      const int end = wordEnd(line, i);
      if (isComment(line, i, end)) {
        return false;
      }
      i = end;
    }
  }
  return false;
}

TokenClass nameClassOf(KeywordArguments arguments) {
  switch (arguments) {
  case KeywordArguments::Switches:
    return TokenClass::SwitchName;
  case KeywordArguments::Groups:
    return TokenClass::GroupName;
  case KeywordArguments::Defines:
    return TokenClass::DefineName;
  default:
    return TokenClass::StoreName;
  }
}

void add(std::vector<TableToken> &tokens, int start, int end, TokenClass kind) {
  if (end > start) {
    tokens.push_back({start, end - start, kind});
  }
}

} // namespace

LineState TableTokenizer::tokenize(QStringView line, LineState before,
                                   std::vector<TableToken> &tokens, bool *inBeginSection) {
  tokens.clear();
  if (before == LineState::AfterFont) {
    add(tokens, 0, int(line.size()), TokenClass::NotCompiled);
    if (inBeginSection) {
      *inBeginSection = false;
    }
    return LineState::AfterFont;
  }
  scanLine(line, tokens);
  const bool change = wedgeAt_ >= 0;
  // A line of nothing but group(...) opens the group of the changes below;
  // the begin section ends before it.
  const bool header = !change && groupWords_ > 0 && otherWords_ == 0;
  if (header) {
    for (TableToken &token : tokens) {
      if (token.kind == TokenClass::Keyword) {
        token.kind = TokenClass::GroupHeader;
      }
    }
  }
  const bool inBegin = change ? beginOnSearchSide_ : before == LineState::BeginSection && !header;
  if (inBeginSection) {
    *inBeginSection = inBegin;
  }
  if (font_) {
    add(tokens, fontEnd_, int(line.size()), TokenClass::NotCompiled);
    return LineState::AfterFont;
  }
  return inBegin ? LineState::BeginSection : LineState::Table;
}

void TableTokenizer::scanLine(QStringView line, std::vector<TableToken> &tokens) {
  wedgeAt_ = -1;
  beginOnSearchSide_ = false;
  font_ = false;
  groupWords_ = 0;
  otherWords_ = 0;
  bool searchSide = startsChange(line);
  int i = 0;
  while ((i = skipBlanks(line, i)) < line.size() && !font_) {
    const QChar c = line[i];
    if (c == u'>' && searchSide) {
      add(tokens, i, i + 1, TokenClass::Wedge);
      wedgeAt_ = i++;
      searchSide = false;
    } else if (isQuote(c)) {
      const int end = stringEnd(line, i);
      add(tokens, i, end, TokenClass::String);
      ++otherWords_;
      i = end;
    } else if (c == u'(') {
      const int end = strandedEnd(line, i);
      add(tokens, i, end, TokenClass::Stranded);
      ++otherWords_;
      i = end;
    } else if (c == u'>') {
      add(tokens, i, i + 1, TokenClass::Unknown); // a second wedge is no keyword
      ++otherWords_;
      ++i;
    } else {
      const Word word{i, wordEnd(line, i)};
      if (isComment(line, word.start, word.end)) {
        add(tokens, word.start, int(line.size()), TokenClass::Comment);
        break;
      }
      if (startsNumber(line, i)) {
        add(tokens, word.start, word.end, TokenClass::Number);
        ++otherWords_;
        i = word.end;
      } else {
        i = std::max(word.end, keyword(line, word, searchSide, tokens));
      }
    }
  }
}

// A keyword and what its parentheses hold; the result is where the
// reading of its arguments stopped.
int TableTokenizer::keyword(QStringView line, Word word, bool searchSide,
                            std::vector<TableToken> &tokens) {
  int nameEnd = word.start;
  while (nameEnd < word.end && line[nameEnd] != u'(') {
    ++nameEnd;
  }
  std::array<char, kKeywordRoom> lower{};
  const int length = nameEnd - word.start;
  const TableKeyword *found = nullptr;
  if (length > 0 && length <= kKeywordRoom) {
    bool ascii = true;
    for (int k = 0; k < length && ascii; ++k) {
      const QChar c = line[word.start + k];
      ascii = c.unicode() < 0x80;
      lower[k] = char(c.unicode() >= u'A' && c.unicode() <= u'Z' ? c.unicode() + 32 : c.unicode());
    }
    if (ascii) {
      found = findTableKeyword(std::string_view(lower.data(), size_t(length)),
                               searchSide ? keyword_side::Search : keyword_side::Replace);
    }
  }
  if (found == nullptr) {
    add(tokens, word.start, word.end, TokenClass::Unknown);
    ++otherWords_;
    return word.end;
  }
  const bool isBegin = found->word == "begin";
  const bool isGroup = found->word == "group";
  add(tokens, word.start, nameEnd, isBegin ? TokenClass::Begin : TokenClass::Keyword);
  isGroup && !searchSide ? ++groupWords_ : ++otherWords_;
  if (isBegin && searchSide) {
    beginOnSearchSide_ = true;
  }
  if (found->endsTable) {
    font_ = true;
    fontEnd_ = nameEnd;
    return nameEnd;
  }
  if (at(line, nameEnd) != u'(') {
    return nameEnd;
  }
  switch (found->arguments) {
  case KeywordArguments::None:
    return nameEnd;
  case KeywordArguments::Counts:
  case KeywordArguments::Bytes:
    return numbers(line, nameEnd, tokens);
  default:
    return arguments(line, nameEnd, nameClassOf(found->arguments), tokens);
  }
}

// Names in parentheses as the compiler reads them: after the parenthesis
// or a comma and any blanks, up to a comma, a closing parenthesis, a blank
// or the line's end; so store(a, b) names a and b.
int TableTokenizer::arguments(QStringView line, int open, TokenClass nameClass,
                              std::vector<TableToken> &tokens) {
  int i = open;
  while (true) {
    i = skipBlanks(line, i + 1);
    const int start = i;
    while (i < line.size() && line[i] != u',' && line[i] != u')' && !isBlank(line[i])) {
      ++i;
    }
    add(tokens, start, i, nameClass);
    i = skipBlanks(line, i);
    if (at(line, i) == u')') {
      return i + 1;
    }
    if (at(line, i) != u',') {
      return i;
    }
  }
}

// The numbers of back(2,3) or doublebyte(d129,x40), read right after the
// parenthesis or a comma.
int TableTokenizer::numbers(QStringView line, int open, std::vector<TableToken> &tokens) {
  int i = open;
  while (true) {
    const int start = ++i;
    while (i < line.size() && isAsciiAlnum(line[i])) {
      ++i;
    }
    add(tokens, start, i, TokenClass::Number);
    if (at(line, i) == u')') {
      return i + 1;
    }
    if (at(line, i) != u',') {
      return i;
    }
  }
}
