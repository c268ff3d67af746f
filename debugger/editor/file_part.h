// FilePart: a big file shown in part. A window given a file of
// partFromBytes or more shows only its first lines (about partShownBytes),
// read-only, says so in a line of its own, and leaves the file itself to
// the runs (they read the file on disk) and to Save As (it copies the file
// whole). So the memory a window holds stays a small multiple of the part
// shown, however big the file: the text document costs several times the
// bytes of a text, and more per line.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct FilePart {
  static constexpr qint64 partFromBytes = 16 * 1024 * 1024;
  static constexpr qsizetype partShownBytes = 4 * 1024 * 1024;

  QString path;          // the file the part comes from
  qint64 shownBytes = 0; // the bytes shown, from the file's start
  qint64 fileBytes = 0;  // the whole file's length
  qsizetype shownLines = 0;
};

// Whether a file of this length is shown in part.
bool showsInPart(qint64 fileBytes);

// Where the part shown of a file ends, given its first bytes: after the last
// line break (LF, or CR when the head has no LF) within `limit` bytes
// (one byte more for the LF of a CR LF pair the limit would split); a head
// without a line break is cut at `limit`, never inside a UTF-8 character.
// The whole head when it is no longer than `limit`.
qsizetype partEnd(const QByteArray &head, qsizetype limit);

// The lines of a part as the window shows them: one per LF, and one more
// for a last line without a break.
qsizetype lineCount(QByteArrayView shown);

// A length in MiB with one decimal ("4.0"), and a count with its
// thousands grouped ("73,221"), as the part's texts give them.
QString mibText(qint64 bytes);
QString countText(qint64 count);

// The line the window shows above the part, for example "Shown: the first
// 4.0 MiB (73,221 lines) of 64.0 MiB in big.txt, read-only; Find and Go To
// see only this part."
QString partNotice(const FilePart &part);

// Copies the file at `from` to `to` whole, in pieces, through a temporary
// file that replaces `to` only when all is written (`to` may be `from`).
// False when either side fails; `to` is then left as it was.
bool copyWholeFile(const QString &from, const QString &to);
