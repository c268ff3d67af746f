/*
 * Finds the current match in the input file and works out what to show around it. locate opens the
 * file at each stop, has InputPosition find the match's offsets, takes a part of the file around
 * them and derives line, column and character indices from that part. The decoded text is kept
 * between stops and replaced when the part's path, start or size, or the file's size, differs.
 */
#include "session/input_context.h"

#include "editor/file_part.h"
#include "editor/file_text_offsets.h"
#include "resources/string_table.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

void InputContext::reset() {
  lines_.reset();
  formPath_.clear();
  formStart_ = -1;
  formBytes_ = -1;
  formFileBytes_ = -1;
  form_ = FileText();
}

std::optional<InputContext::Stop> InputContext::locate(const EngineInput &input, qint64 readEnd,
                                                       qint64 lastReadStart, bool lastPieceTaken,
                                                       bool textMode, const QString &path) {
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    return std::nullopt;
  }
  // Shared by the position search, the window and the line counter: a failed seek gives no bytes,
  // and a negative length is read as 0.
  const auto read = [&file](qint64 offset, qint64 length) {
    return file.seek(offset) ? file.read(std::max<qint64>(0, length)) : QByteArray();
  };
  const std::optional<InputSpan> span = InputPosition::locate(
      input.text, input.matchedBytes, readEnd, lastReadStart, lastPieceTaken, textMode, read);
  if (!span) {
    return std::nullopt;
  }
  Stop stop;
  stop.span = *span;
  stop.part = InputContextWindow::around(span->matchStart, span->matchEnd, file.size(), read);
  stop.newPart = path != formPath_ || stop.part.start != formStart_ ||
                 stop.part.bytes.size() != formBytes_ || file.size() != formFileBytes_;
  if (stop.newPart) {
    form_ = decodeFileText(stop.part.bytes);
    formPath_ = path;
    formStart_ = stop.part.start;
    formBytes_ = stop.part.bytes.size();
    formFileBytes_ = file.size();
  }
  const QByteArray &bytes = stop.part.bytes;
  const qint64 inPart = span->matchStart - stop.part.start;
  // The search starts one byte before the match, so a line end that opens the match is not taken
  // for the previous one. At the part's first byte that start would be -1, which Qt counts from
  // the end, hence the guard. For "ab\ncd" and inPart 4, the line end at 2 gives lineStart 3, one
  // line end to count and column 2.
  const qsizetype lineStart = inPart > 0 ? bytes.lastIndexOf('\n', qsizetype(inPart) - 1) + 1 : 0;
  stop.line = lines_.lineAt(path, stop.part.start, read) +
              std::count(bytes.begin(), bytes.begin() + lineStart, '\n');
  stop.matchFrom = characterAtByte(form_, inPart);
  stop.matchTo = characterAtByte(form_, span->matchEnd - stop.part.start);
  stop.column = stop.matchFrom - characterAtByte(form_, lineStart) + 1;
  return stop;
}

QString inputPositionText(const InputContext::Stop &stop) {
  return text(StringId::InputPosition)
      .arg(QString::number(stop.line), QString::number(stop.column),
           QString::number(stop.span.matchStart));
}

QString inputContextNote(const InputContext::Stop &stop, const QString &path) {
  QStringList said;
  if (!stop.part.whole()) {
    // The values go in with one arg() call, so a file name that contains "%1" is put in as it
    // stands.
    said.append(text(StringId::InputContextPart)
                    .arg(countText(stop.part.start),
                         countText(stop.part.start + stop.part.bytes.size()),
                         mibText(stop.part.fileBytes), QFileInfo(path).fileName()));
  }
  if (stop.span.uncertain) {
    said.append(text(StringId::InputPlaceUncertain));
  }
  return said.join(u' ');
}
