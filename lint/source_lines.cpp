// Reading a table's text into lines.
#include "source_lines.h"

namespace lint {
namespace {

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
  return first >= 0x80 && first != 0xEF;
}

SourceLines readSourceLines(std::string_view text) {
  text = withoutByteOrderMark(text);
  auto copy = std::make_shared<std::string>();
  copy->reserve(text.size()); // the lines are never longer, so the views stay put
  std::string &cells = *copy;
  SourceLines read;
  int number = 1;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || endsLine(text[i])) {
      while (cells.size() > start && isTrailingSpace(cells.back()))
        cells.pop_back();
      if (i < text.size() || cells.size() > start)
        read.lines.push_back({number, std::string_view(cells).substr(start)});
      ++number;
      start = cells.size();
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
    cells += (quote == 0 && c == '\t') ? ' ' : c;
  }
  read.text = std::move(copy);
  return read;
}

} // namespace lint
