// FilePart: where the part of a big file ends, what the window says of
// it, and the copy of the whole file for Save As.
#include "editor/file_part.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

bool showsInPart(qint64 fileBytes) { return fileBytes >= FilePart::partFromBytes; }

namespace {

bool isUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

} // namespace

qsizetype partEnd(const QByteArray &head, qsizetype limit) {
  if (head.size() <= limit) {
    return head.size();
  }
  const QByteArrayView shown(head.constData(), limit);
  if (const qsizetype lf = shown.lastIndexOf('\n'); lf >= 0) {
    return lf + 1;
  }
  if (const qsizetype cr = shown.lastIndexOf('\r'); cr >= 0) {
    // A CR at the limit with its LF right after it: the pair stays whole.
    return cr + 1 == limit && head[limit] == '\n' ? limit + 1 : cr + 1;
  }
  // One line longer than the limit: cut before the character the limit
  // falls in (a UTF-8 character is at most four bytes).
  qsizetype end = limit;
  for (int back = 0; back < 3 && end > 1 && isUtf8Continuation(head[end]); ++back) {
    --end;
  }
  return end;
}

qsizetype lineCount(QByteArrayView shown) {
  const qsizetype breaks = shown.count('\n');
  return shown.isEmpty() || shown.back() == '\n' ? breaks : breaks + 1;
}

QString mibText(qint64 bytes) { return QString::number(double(bytes) / 1048576.0, 'f', 1); }

QString countText(qint64 count) { return QLocale(QLocale::English).toString(count); }

QString partNotice(const FilePart &part) {
  return QStringLiteral(
             "Shown: the first %1 MiB (%2 lines) of %3 MiB in %4, read-only; Find and Go To see "
             "only this part.")
      .arg(mibText(part.shownBytes), countText(part.shownLines), mibText(part.fileBytes),
           QFileInfo(part.path).fileName());
}

bool copyWholeFile(const QString &from, const QString &to) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) {
    return false;
  }
  QSaveFile target(to);
  if (!target.open(QIODevice::WriteOnly)) {
    return false;
  }
  QByteArray piece;
  while (!(piece = source.read(1024 * 1024)).isEmpty()) {
    if (target.write(piece) != piece.size()) {
      target.cancelWriting();
      return false;
    }
  }
  if (source.error() != QFileDevice::NoError) {
    target.cancelWriting();
    return false;
  }
  return target.commit();
}
