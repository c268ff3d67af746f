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

SourceLines readSourceLines(std::string_view text) {
  text = withoutByteOrderMark(text);
  // The lines are never longer than the text, so the copy is made that
  // long at once and written through a pointer; the views stay put.
  auto copy = std::make_shared<std::string>(text.size(), '\0');
  char *cells = copy->data();
  SourceLines read;
  int number = 1;
  size_t start = 0, end = 0;
  char quote = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || endsLine(text[i])) {
      while (end > start && isTrailingSpace(cells[end - 1]))
        --end;
      if (i < text.size() || end > start)
        read.lines.push_back({number, std::string_view(cells + start, end - start)});
      ++number;
      start = end;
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
    cells[end++] = (quote == 0 && c == '\t') ? ' ' : c;
  }
  read.text = std::move(copy);
  return read;
}

} // namespace lint
