// Hints after compile errors whose cause is plain, for one table text: its
// lines are read once, at the first error that needs them, so that a table
// with many errors costs no more per error than one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "source_lines.h"

namespace lint {

class CompileErrorHints {
public:
  // The text must outlive the object.
  explicit CompileErrorHints(std::string_view tableText) : text_(tableText) {}

  // A hint to show after the compile error `message` that the engine
  // reported at `line` (from 1) and `column` (from 0), or an empty text.
  std::string hintFor(int line, int column, std::string_view message);

private:
  const SourceLine *lineNumbered(int line);

  std::string_view text_;
  bool read_ = false;
  SourceLines lines_;
};

} // namespace lint
