// Writing text output with the input's line-end style: CR LF when the
// first line end of the input is CR LF, LF otherwise. Entry points:
// LineEndDetector (fed with the input) and LineEndWriter (the output).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cli {

class LineEndDetector {
public:
  enum class Style { Unknown, Lf, CrLf };

  // Input bytes in the order they are read.
  void observe(const char *data, size_t length);
  // The input has ended; without any line end the style is LF.
  void inputEnded();
  // Settles an unknown style as LF.
  void settleAsLf();
  Style style() const { return style_; }

private:
  Style style_ = Style::Unknown;
  bool lastWasCr_ = false;
};

class LineEndWriter {
public:
  // Output held back while the style is still unknown; beyond this the
  // style is taken as LF so that memory stays flat.
  static constexpr size_t kHoldLimit = 65536;

  // A null detector writes the bytes as they are (binary tables).
  LineEndWriter(int fd, LineEndDetector *detector) : fd_(fd), detector_(detector) {}

  void write(const char *data, size_t length);
  // Writes everything held back.
  void finish();

  bool failed() const { return error_ != 0; }
  int error() const { return error_; }
  void setError(int error) { error_ = error; }

private:
  void writeHeld();
  void writeConverted(const char *data, size_t length);
  void writeAll(const char *data, size_t length);

  int fd_;
  LineEndDetector *detector_;
  std::string held_;
  std::vector<char> converted_;
  int error_ = 0;
};

} // namespace cli
