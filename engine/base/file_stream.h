// The engine's buffered file: what VelProcessFile reads and writes and what
// the compiler reads table files through. 100 bytes of push-back room sit in
// front of a 64 KiB data area, so that a file moves in few large reads and
// writes. In text mode reading drops carriage returns, and writing puts one
// before each line feed when the stream is set to CR LF style (a stream
// starts in LF style).
#pragma once

#include <cstdint>
#include <memory>

namespace vel {

class FileStream {
public:
  static constexpr int kPushBackRoom = 100;
  static constexpr int kDataSize = 65536;
  static constexpr int kMaxPathLength = 860;

  // Opens `name` with a mode such as "r", "rb", "w", "wb", "a", "ab", each
  // optionally with '+'. A name not beginning with '/' is taken relative to
  // the current directory. Null when the file cannot be opened or the
  // absolute name is longer than kMaxPathLength.
  static std::unique_ptr<FileStream> open(const char *name, const char *mode);

  ~FileStream();
  FileStream(const FileStream &) = delete;
  FileStream &operator=(const FileStream &) = delete;

  // The next byte (0-255), or -1 at the end.
  int readByte();
  // Reads up to `size` bytes as readByte() would, one after another; the
  // count read, less than `size` only at the end.
  int readBytes(char *out, int size);
  // Puts a byte in front of the read position; the byte, or -1 without room.
  int pushBack(int byte);
  bool atEnd() const { return endReached_; }
  // The byte, or -1 when the full data area could not be written.
  int writeByte(int byte);
  // Writes `length` bytes as writeByte() would, one after another; false
  // when a full data area could not be written (writing goes on).
  bool writeBytes(const char *data, int length);
  // Writes what waits and closes; 0, or -1 when closing failed.
  int close();

  bool textMode() const { return textMode_; }
  void setCrLfStyle(bool on) { crLfStyle_ = on; }
  bool crLfStyle() const { return crLfStyle_; }
  // The open(2) flags the stream was opened with.
  int openStyle() const { return openFlags_; }

private:
  FileStream(int fd, bool textMode, bool writeMode, int openFlags);
  int storeByte(uint8_t byte);
  bool refill();
  bool writeAll(const uint8_t *data, int length);

  int fd_;
  bool textMode_;
  bool writeMode_;
  bool crLfStyle_ = false;
  bool endReached_ = false;
  int openFlags_;
  int readPos_ = kPushBackRoom;
  int fill_ = kPushBackRoom;
  uint8_t buffer_[kPushBackRoom + kDataSize];
};

} // namespace vel
