// The hints after compile errors.
#include "compile_error_hints.h"

#include <algorithm>

namespace lint {

const SourceLine *CompileErrorHints::lineNumbered(int line) {
  if (!read_) {
    lines_ = readSourceLines(text_);
    read_ = true;
  }
  // Lines are numbered from 1 in order; only an empty last line is left out.
  const auto found =
      std::lower_bound(lines_.lines.begin(), lines_.lines.end(), line,
                       [](const SourceLine &source, int number) { return source.number < number; });
  return found != lines_.lines.end() && found->number == line ? &*found : nullptr;
}

std::string CompileErrorHints::hintFor(int line, int column, std::string_view message) {
  if (message != "Unrecognized keyword" || column < 0 || isByteFormTable(text_))
    return {};
  const SourceLine *source = lineNumbered(line);
  if (!source)
    return {};
  const std::string_view text = source->text;
  const size_t at = static_cast<size_t>(column);
  // -> and => stand for the wedge in other notations.
  if (at + 1 < text.size() && (text[at] == '-' || text[at] == '=') && text[at + 1] == '>')
    return "the wedge is '>'";
  return {};
}

} // namespace lint
