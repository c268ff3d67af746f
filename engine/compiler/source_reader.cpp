// Reading a table source byte by byte from a file or from memory.
#include "compiler/source_reader.h"

#include "base/file_stream.h"

namespace vel {

// A reader draws on either file_ or text_, and the byte methods try file_ first; reading at a
// text's terminator does not advance, so further reads give -1 again.
SourceReader SourceReader::fromFile(FileStream &file) {
  SourceReader reader;
  reader.file_ = &file;
  return reader;
}

SourceReader SourceReader::fromText(char *text) {
  SourceReader reader;
  reader.text_ = text;
  return reader;
}

int SourceReader::readByte() {
  if (file_)
    return file_->readByte();
  if (!text_ || text_[position_] == '\0')
    return -1;
  // The cast keeps bytes above 127 from turning negative and passing for the end.
  return static_cast<uint8_t>(text_[position_++]);
}

int SourceReader::pushBack(int byte) {
  if (file_)
    return file_->pushBack(byte);
  if (!text_ || position_ == 0)
    return -1;
  text_[--position_] = static_cast<char>(byte);
  return byte & 0xFF;
}

bool SourceReader::atEnd() {
  const int next = readByte();
  if (next < 0)
    return true;
  pushBack(next);
  return false;
}

} // namespace vel
