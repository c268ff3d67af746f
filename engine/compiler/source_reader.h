// Where the compiler reads a table from: a table file through the engine
// file stream, or a NUL-terminated copy of a table text in memory. Both give
// bytes one at a time, take bytes back and tell whether the source is used
// up.
#pragma once

#include <cstdint>

namespace vel {

class FileStream;

class SourceReader {
public:
  // Reads the file stream `file` (not owned).
  static SourceReader fromFile(FileStream &file);
  // Reads the text `text` up to its terminator; push-backs write into it.
  static SourceReader fromText(char *text);

  // The next byte (0-255), or -1 at the end.
  int readByte();
  // Puts `byte` back in front of the next byte; the byte, or -1 without room.
  int pushBack(int byte);
  // Whether no byte is left. Looks ahead, so a line feed that ends the last
  // line leaves the source at its end.
  bool atEnd();

private:
  SourceReader() = default;
  FileStream *file_ = nullptr;
  char *text_ = nullptr;
  int64_t position_ = 0;
};

} // namespace vel
