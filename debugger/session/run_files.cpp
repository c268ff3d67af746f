/*
 * Moves a run's bytes between stdio files and the caller's buffers, translating line ends in text
 * mode. openInput has to come before write, because it looks at the input's first line end and so
 * settles how write ends its lines. read strips carriage returns inside the caller's buffer while
 * counting the raw bytes taken from the file. A failed open or close keeps the text of errno for
 * failure().
 */
#include "session/run_files.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Opens a file, refusing a folder (which the C library opens for reading
// and then fails to read).
std::FILE *openFile(const QString &path, const char *mode) {
  if (path.isEmpty()) {
    errno = ENOENT;
    return nullptr;
  }
  std::FILE *file = std::fopen(QFile::encodeName(path).constData(), mode);
  struct stat status {};
  if (file != nullptr && fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
    std::fclose(file);
    // Set after fclose, which may itself change errno; noteFailure reads it next.
    errno = EISDIR;
    return nullptr;
  }
  return file;
}

} // namespace

void RunFiles::noteFailure() { failure_ = QString::fromLocal8Bit(std::strerror(errno)); }

RunFiles::~RunFiles() { closeAll(); }

bool RunFiles::openInput(const QString &path, bool binary) {
  closeInput();
  input_ = openFile(path, "rb");
  if (input_ == nullptr) {
    noteFailure();
    return false;
  }
  binary_ = binary;
  atEnd_ = false;
  inputFileRead_ = 0;
  lastReadStart_ = 0;
  std::fseek(input_, 0, SEEK_END);
  // ftello gives -1 when the input cannot seek; the length is then 0, for which the controller
  // shows no percentage.
  inputLength_ = std::max<std::int64_t>(0, ftello(input_));
  std::rewind(input_);
  crLfOutput_ = !binary && firstLineEndIsCrLf();
  return true;
}

bool RunFiles::firstLineEndIsCrLf() {
  int previous = 0;
  bool crLf = false;
  for (int c = std::getc(input_); c != EOF; c = std::getc(input_)) {
    if (c == '\n') {
      crLf = previous == '\r';
      break;
    }
    previous = c;
  }
  std::rewind(input_);
  return crLf;
}

bool RunFiles::openOutput(const QString &path, bool append, bool binary) {
  output_ = openFile(path, append ? "ab" : "wb");
  binary_ = binary;
  if (output_ == nullptr) {
    noteFailure();
    return false;
  }
  return true;
}

int RunFiles::read(char *buffer, int capacity) {
  int count = 0;
  const std::int64_t start = inputFileRead_;
  // Dropped CRs leave room, so reading goes on until the buffer is full: with capacity 4,
  // "a\r\nb\r\n" yields 3 bytes, then 0, then 1. The controller takes a short count as the end of
  // input.
  while (input_ != nullptr && count < capacity && !atEnd_) {
    const std::size_t got = std::fread(buffer + count, 1, std::size_t(capacity - count), input_);
    if (got == 0) {
      atEnd_ = true;
      break;
    }
    inputFileRead_ += std::int64_t(got);
    count += binary_ ? int(got) : dropCarriageReturns(buffer + count, int(got));
  }
  if (inputFileRead_ > start) {
    lastReadStart_ = start;
  }
  return count;
}

// Drops the CR of each CR LF pair from the `count` bytes just read; a CR
// at their end is kept only when the next byte of the file is no LF.
int RunFiles::dropCarriageReturns(char *bytes, int count) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    if (bytes[i] == '\r') {
      // A pair may be split between two reads, so the last byte needs a look ahead in the file.
      const bool lineEnd = i + 1 < count ? bytes[i + 1] == '\n' : nextByteIsLineFeed();
      if (lineEnd) {
        continue;
      }
    }
    bytes[kept++] = bytes[i];
  }
  return kept;
}

bool RunFiles::nextByteIsLineFeed() {
  const int next = std::getc(input_);
  if (next != EOF) {
    std::ungetc(next, input_);
  }
  return next == '\n';
}

void RunFiles::closeInput() {
  if (input_ != nullptr) {
    std::fclose(input_);
    input_ = nullptr;
  }
}

bool RunFiles::write(const char *bytes, int count) {
  if (output_ == nullptr) {
    return false;
  }
  bool ok = true;
  if (!crLfOutput_) {
    ok = std::fwrite(bytes, 1, std::size_t(count), output_) == std::size_t(count);
  } else {
    for (int i = 0; i < count; ++i) {
      if (bytes[i] == '\n') {
        ok = std::fputc('\r', output_) != EOF && ok;
      }
      // The call stands before "&& ok", so later bytes are still tried and an earlier failure is
      // not forgotten.
      ok = std::fputc(bytes[i], output_) != EOF && ok;
    }
  }
  if (!ok) {
    noteFailure();
  }
  return ok;
}

bool RunFiles::closeAll() {
  bool written = true;
  if (output_ != nullptr) {
    // fclose flushes what stdio still buffers, so a full disk may show only here.
    written = std::fclose(output_) == 0;
    if (!written) {
      noteFailure();
    }
    output_ = nullptr;
  }
  closeInput();
  return written;
}
