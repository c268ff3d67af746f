// Fuzz target: the table lint, which reads table text with a reader of its
// own. The whole input is the table text (zero bytes and all). Every
// warning must point into the table, at a line it has and at a column
// inside that line or just past its end, and must say something, since
// the velora tool prints it as TABLE:LINE:COLUMN. The compile-error hint
// is then asked for at a few lines and columns drawn from the input,
// before the first line, past the last and past a line's end among them,
// as an error reported at any position must be safe to ask about.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lint.h"

namespace {

[[noreturn]] void finding(const char *what, const std::string &detail) {
  std::fprintf(stderr, "==finding== %s %s\n", what, detail.c_str());
  std::abort();
}

// The length of each line of the text, counted as the engine counts lines
// (a line feed, form feed or byte 0x1A ends one); the first is line 1.
std::vector<size_t> lineLengths(std::string_view text) {
  std::vector<size_t> lengths(1, 0);
  for (const char c : text) {
    if (c == '\n' || c == '\f' || c == '\x1a')
      lengths.push_back(0);
    else
      ++lengths.back();
  }
  return lengths;
}

void checkWarnings(std::string_view text, const std::vector<size_t> &lengths) {
  for (const lint::Warning &w : lint::lintTable(text)) {
    const std::string where = std::to_string(w.line) + ":" + std::to_string(w.column);
    if (w.line < 1 || static_cast<size_t>(w.line) > lengths.size())
      finding("warning on a line the table does not have", where);
    const size_t length = lengths[static_cast<size_t>(w.line) - 1];
    if (w.column < 1 || static_cast<size_t>(w.column) > length + 1)
      finding("warning at a column outside its line", where + " of " + std::to_string(length));
    if (w.text.empty())
      finding("warning without a text", where);
  }
}

// Draws the positions from a hash of the input, so that each input asks
// at the same ones.
class PositionDraw {
public:
  explicit PositionDraw(std::string_view text) {
    for (const char c : text)
      state_ = (state_ ^ static_cast<unsigned char>(c)) * 1099511628211u;
  }

  // A value from `low` to `high`, both included.
  int pick(int low, int high) {
    state_ ^= state_ >> 29;
    state_ *= 0xBF58476D1CE4E5B9u;
    state_ ^= state_ >> 32;
    return low + static_cast<int>(state_ % static_cast<uint64_t>(high - low + 1));
  }

private:
  uint64_t state_ = 14695981039346656037u;
};

void askForHints(std::string_view text, const std::vector<size_t> &lengths) {
  PositionDraw draw(text);
  const int lastLine = static_cast<int>(lengths.size());
  for (int i = 0; i < 4; ++i) {
    const int line = draw.pick(0, lastLine + 1);
    const size_t length = line >= 1 && line <= lastLine ? lengths[line - 1] : 0;
    const int column = draw.pick(-1, static_cast<int>(length) + 1);
    lint::hintForCompileError(text, line, column, "Unrecognized keyword");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const std::vector<size_t> lengths = lineLengths(text);
  checkWarnings(text, lengths);
  askForHints(text, lengths);
  return 0;
}
