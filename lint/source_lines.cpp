// Reading a table's text into lines.
#include "source_lines.h"

namespace lint {
namespace {

// Cuts a table's text into cleaned, numbered lines in one pass, tracking the open quote to decide
// what a tab becomes.
bool isTrailingSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool endsLine(char c) { return c == '\n' || c == '\f' || c == '\x1a'; }

std::string_view withoutByteOrderMark(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    text.remove_prefix(3);
  return text;
}

} // namespace

bool isByteFormTable(std::string_view text) {
  if (text.empty())
    return false;
  const unsigned char first = static_cast<unsigned char>(text[0]);
  // 0xEF is let through because it begins the UTF-8 byte order mark.
  return first >= 0x80 && first != 0xEF;
}

std::vector<SourceLine> readSourceLines(std::string_view text) {
  text = withoutByteOrderMark(text);
  std::vector<SourceLine> lines;
  SourceLine line{1, {}};
  char quote = 0;
  // i runs one past the end so that the same branch closes the last line.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || endsLine(text[i])) {
      while (!line.text.empty() && isTrailingSpace(line.text.back()))
        line.text.pop_back();
      const int next = line.number + 1;
      // Empty lines are kept, but "a\n" gives one line, not two.
      if (i < text.size() || !line.text.empty())
        lines.push_back(std::move(line));
      line = SourceLine{next, {}};
      // A quote left open does not reach into the next line.
      quote = 0;
      continue;
    }
    const char c = text[i];
    if (c == '\0' || c == '\r')
      continue;
    if (quote == 0 && (c == '"' || c == '\''))
      quote = c;
    else if (quote != 0 && c == quote)
      quote = 0;
    line.text += (quote == 0 && c == '\t') ? ' ' : c;
  }
  return lines;
}

} // namespace lint
