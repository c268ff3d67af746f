// The lines of a table's source text, read as the engine reads them: a line
// feed, form feed or byte 0x1A ends a line, carriage returns and zero bytes
// are dropped, a tab outside quotes is a blank, trailing white space goes.
// The lines are views into one copy of the text as it reads, which they
// share, so tokens can point into it instead of each holding a string.
// Entry points: isByteFormTable(), readSourceLines().
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lint {

struct SourceLine {
  int number = 0;        // counted from 1
  std::string_view text; // into SourceLines::text
};

struct SourceLines {
  // Every line's text, one after another (unused room after them); shared so that views into it
  // stay valid however far the lines and their tokens are passed on.
  std::shared_ptr<const std::string> text;
  std::vector<SourceLine> lines;
};

// Whether the text holds compiled code one byte per code word.
bool isByteFormTable(std::string_view text);

// Every line of a text table (a UTF-8 byte order mark is dropped).
SourceLines readSourceLines(std::string_view text);

} // namespace lint
