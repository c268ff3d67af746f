// Engine file streams on POSIX files.
#include "base/file_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "base/host_hooks.h"
#include "velora.h"

namespace vel {
namespace {

// The absolute form of a name, or an empty string when it is too long.
std::string absoluteName(const char *name) {
  std::string full;
  // Example: "a.txt" in "/srv" becomes "/srv/a.txt". In the root directory getcwd already ends
  // with a slash, so none is added.
  if (name[0] != '/') {
    char directory[FileStream::kMaxPathLength + 1];
    if (!getcwd(directory, sizeof directory))
      return {};
    full = directory;
    if (full.empty() || full.back() != '/')
      full += '/';
  }
  full += name;
  // The limit applies to the joined name, so a short relative name can still fail in a deep
  // directory.
  if (full.size() > static_cast<size_t>(FileStream::kMaxPathLength))
    return {};
  return full;
}

// open(2) flags for a stream mode; -1 for a mode with none of r, w, a.
int openFlags(const char *mode) {
  const bool plus = std::strchr(mode, '+') != nullptr;
  // The letters are looked for anywhere in the mode, r before w before a; "b" plays no part here
  // and is read in open().
  if (std::strchr(mode, 'r'))
    return plus ? O_RDWR : O_RDONLY;
  if (std::strchr(mode, 'w'))
    return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
  // O_APPEND makes the system put each write at the current end of the file.
  if (std::strchr(mode, 'a'))
    return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
  return -1;
}

void showFileError(const char *text) {
  showMessageBox(text, "VEL.DLL", VEL_MB_OK | VEL_MB_ICONERROR);
}

} // namespace

std::unique_ptr<FileStream> FileStream::open(const char *name, const char *mode) {
  if (!name || !mode || !*name)
    return nullptr;
  const int flags = openFlags(mode);
  const std::string full = absoluteName(name);
  if (flags < 0 || full.empty())
    return nullptr;
  int fd;
  // A signal can interrupt the open, which is then simply repeated. O_CLOEXEC keeps the descriptor
  // from programs the host starts.
  do
    fd = ::open(full.c_str(), flags | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return nullptr;
  const bool textMode = std::strchr(mode, 'b') == nullptr;
  // O_RDONLY is 0 on the usual systems and can't be tested as a bit, so the access mode is masked
  // out and compared.
  const bool writeMode = (flags & O_ACCMODE) != O_RDONLY;
  // The constructor is private, which rules out make_unique.
  return std::unique_ptr<FileStream>(new FileStream(fd, textMode, writeMode, flags));
}

FileStream::FileStream(int fd, bool textMode, bool writeMode, int openFlags)
    : fd_(fd), textMode_(textMode), writeMode_(writeMode), openFlags_(openFlags) {}

// Dropping the stream also writes what still waits in the buffer, through close().
FileStream::~FileStream() {
  if (fd_ >= 0)
    close();
}

// Reads the next data area; false at the end of the file.
bool FileStream::refill() {
  ssize_t got;
  // Data goes behind the push-back room, which stays free for pushBack(). A read error is treated
  // like the end of the file.
  do
    got = ::read(fd_, buffer_ + kPushBackRoom, kDataSize);
  while (got < 0 && errno == EINTR);
  readPos_ = kPushBackRoom;
  fill_ = kPushBackRoom + (got > 0 ? static_cast<int>(got) : 0);
  if (got <= 0)
    endReached_ = true;
  return got > 0;
}

int FileStream::readByte() {
  for (;;) {
    // Once the end was met, the file isn't read again until pushBack() clears the mark.
    if (endReached_)
      return -1;
    if (readPos_ == fill_ && !refill())
      return -1;
    const uint8_t byte = buffer_[readPos_++];
    // Dropped wherever it stands, not only before a line feed.
    if (textMode_ && byte == '\r')
      continue;
    return byte;
  }
}

int FileStream::readBytes(char *out, int size) {
  int placed = 0;
  // Dropped carriage returns take no place in `out`, so one pass can deliver less than it took and
  // the loop goes on. Example in text mode: "a\r\nb" with size 4 places 3 bytes, then reads on for
  // the fourth.
  while (placed < size && !endReached_) {
    if (readPos_ == fill_ && !refill())
      break;
    const int take = std::min(size - placed, fill_ - readPos_);
    const uint8_t *from = buffer_ + readPos_;
    readPos_ += take;
    if (!textMode_) {
      std::memcpy(out + placed, from, static_cast<size_t>(take));
      placed += take;
      continue;
    }
    // Carriage returns are rare: copy the stretches between them.
    for (int i = 0; i < take;) {
      const void *cr = std::memchr(from + i, '\r', static_cast<size_t>(take - i));
      const int stretch =
          cr ? static_cast<int>(static_cast<const uint8_t *>(cr) - from) - i : take - i;
      std::memcpy(out + placed, from + i, static_cast<size_t>(stretch));
      placed += stretch;
      i += stretch + (cr ? 1 : 0);
    }
  }
  return placed;
}

int FileStream::pushBack(int byte) {
  // Right after a refill the position is 100, so 100 bytes fit in front; each byte read since adds
  // room for one more.
  if (readPos_ <= 0)
    return -1;
  buffer_[--readPos_] = static_cast<uint8_t>(byte);
  // A byte put back is read again even after the end was met.
  endReached_ = false;
  return byte & 0xFF;
}

bool FileStream::writeAll(const uint8_t *data, int length) {
  while (length > 0) {
    // write(2) may take only part of the data; the loop sends the rest.
    const ssize_t done = ::write(fd_, data, static_cast<size_t>(length));
    if (done < 0 && errno == EINTR)
      continue;
    if (done <= 0)
      return false;
    data += done;
    length -= static_cast<int>(done);
  }
  return true;
}

int FileStream::storeByte(uint8_t byte) {
  // The area is written out only when another byte needs room, so an exactly full area waits for
  // the next byte or for close().
  if (fill_ == kPushBackRoom + kDataSize) {
    if (!writeAll(buffer_ + kPushBackRoom, kDataSize))
      return -1;
    fill_ = kPushBackRoom;
  }
  buffer_[fill_++] = byte;
  return byte;
}

int FileStream::writeByte(int byte) {
  // The carriage return goes first; if it can't be stored, the line feed isn't stored either.
  if (textMode_ && crLfStyle_ && byte == '\n' && storeByte('\r') < 0)
    return -1;
  return storeByte(static_cast<uint8_t>(byte));
}

bool FileStream::writeBytes(const char *data, int length) {
  bool written = true;
  if (textMode_ && crLfStyle_) {
    // Each byte may need a carriage return before it, so this style goes byte by byte. A failure
    // is remembered, but the remaining bytes are still tried.
    for (int i = 0; i < length; ++i)
      written = writeByte(static_cast<uint8_t>(data[i])) >= 0 && written;
    return written;
  }
  while (length > 0) {
    if (fill_ == kPushBackRoom + kDataSize) {
      // As in storeByte(): the byte that found the area unwritable is lost
      // and the area is tried again with the next byte.
      if (!writeAll(buffer_ + kPushBackRoom, kDataSize)) {
        written = false;
        ++data;
        --length;
        continue;
      }
      fill_ = kPushBackRoom;
    }
    // Copies no more than the area still holds: with fill_ at 65600 that is 36 bytes, up to 65636.
    const int take = std::min(length, kPushBackRoom + kDataSize - fill_);
    std::memcpy(buffer_ + fill_, data, static_cast<size_t>(take));
    fill_ += take;
    data += take;
    length -= take;
  }
  return written;
}

int FileStream::close() {
  if (fd_ < 0)
    return -1;
  // Reading uses fill_ too, so the mode is checked to keep a read-only stream from writing its
  // input back.
  if (writeMode_ && fill_ > kPushBackRoom) {
    if (!writeAll(buffer_ + kPushBackRoom, fill_ - kPushBackRoom))
      showFileError("Error flushing file");
    fill_ = kPushBackRoom;
  }
  const int result = ::close(fd_);
  // Cleared whatever the result, so that the destructor or a second close() can't close a number
  // the system may have given to another file.
  fd_ = -1;
  if (result != 0 && errno != EINTR) {
    showFileError("Error closing file");
    return -1;
  }
  return 0;
}

} // namespace vel
