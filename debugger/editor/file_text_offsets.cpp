#include "editor/file_text_offsets.h"

namespace {

// The file bytes of the character at `i` (and of the low half after it,
// for a UTF-16 pair); `step` is set to the characters it takes.
int bytesAt(const FileText &form, qsizetype i, int &step) {
  const QChar c = form.text.at(i);
  step = 1;
  if (c == u'\n') {
    return form.lineEnd == FileText::LineEnd::CrLf ? 2 : 1;
  }
  if ((!form.crMark.isNull() && c == form.crMark) || isByteMark(c)) {
    return 1;
  }
  if (form.encoding == FileText::Encoding::Latin1) {
    return 1;
  }
  const char16_t code = c.unicode();
  if (c.isHighSurrogate() && i + 1 < form.text.size() && form.text.at(i + 1).isLowSurrogate()) {
    step = 2;
    return 4;
  }
  return code < 0x80 ? 1 : (code < 0x800 ? 2 : 3);
}

} // namespace

qsizetype characterAtByte(const FileText &form, qint64 byteOffset) {
  qint64 used = 0;
  qsizetype i = 0;
  while (i < form.text.size() && used < byteOffset) {
    int step = 1;
    used += bytesAt(form, i, step);
    i += step;
  }
  return i;
}
