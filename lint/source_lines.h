// The lines of a table's source text, read as the engine reads them: a line
// feed, form feed or byte 0x1A ends a line, carriage returns and zero bytes
// are dropped, a tab outside quotes is a blank, trailing white space goes.
// Entry points: isByteFormTable(), readSourceLines().
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lint {

struct SourceLine {
  int number = 0; // counted from 1
  std::string text;
};

// Whether the text holds compiled code one byte per code word.
bool isByteFormTable(std::string_view text);

// Every line of a text table (a UTF-8 byte order mark is dropped).
std::vector<SourceLine> readSourceLines(std::string_view text);

} // namespace lint
