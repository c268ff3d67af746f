// The line-end style is known only once the input's first line end has
// been read. The engine reads ahead of its output, so output rarely has to
// wait for it; when it does, it is held back up to kHoldLimit bytes.
#include "line_end_writer.h"

#include <cerrno>
#include <unistd.h>

namespace cli {

void LineEndDetector::observe(const char *data, size_t length) {
  for (size_t i = 0; i < length && style_ == Style::Unknown; ++i) {
    if (data[i] == '\n')
      style_ = lastWasCr_ ? Style::CrLf : Style::Lf;
    lastWasCr_ = data[i] == '\r';
  }
}

void LineEndDetector::inputEnded() { settleAsLf(); }

void LineEndDetector::settleAsLf() {
  if (style_ == Style::Unknown)
    style_ = Style::Lf;
}

void LineEndWriter::write(const char *data, size_t length) {
  if (failed() || length == 0)
    return;
  if (!detector_) {
    writeAll(data, length);
    return;
  }
  if (detector_->style() == LineEndDetector::Style::Unknown) {
    held_.append(data, length);
    if (held_.size() <= kHoldLimit)
      return;
    detector_->settleAsLf();
    writeHeld();
    return;
  }
  writeHeld();
  writeConverted(data, length);
}

void LineEndWriter::finish() {
  if (!detector_)
    return;
  detector_->settleAsLf();
  writeHeld();
}

void LineEndWriter::writeHeld() {
  if (held_.empty())
    return;
  std::string held;
  held.swap(held_);
  writeConverted(held.data(), held.size());
}

void LineEndWriter::writeConverted(const char *data, size_t length) {
  if (detector_->style() != LineEndDetector::Style::CrLf) {
    writeAll(data, length);
    return;
  }
  converted_.clear();
  converted_.reserve(length + length / 8);
  for (size_t i = 0; i < length; ++i) {
    if (data[i] == '\n')
      converted_.push_back('\r');
    converted_.push_back(data[i]);
  }
  writeAll(converted_.data(), converted_.size());
}

void LineEndWriter::writeAll(const char *data, size_t length) {
  while (length > 0 && !failed()) {
    const ssize_t written = ::write(fd_, data, length);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0) {
      error_ = written < 0 ? errno : EIO;
      return;
    }
    data += written;
    length -= static_cast<size_t>(written);
  }
}

} // namespace cli
