// FileText: the text form of a file as the edit views show it, and the way
// back to the file's exact bytes.
//
// A file is shown as UTF-8 when its bytes are UTF-8. Bytes that UTF-8
// text cannot show are kept byte for byte as byte marks: one character of
// U+F780..U+F7FF each (byte b as U+F700 + b), which the views show marked
// and which are written back as the bytes they stand for. Such bytes are
// those of no valid UTF-8 sequence, and those of the characters the edit
// control would turn into a line break (U+2029, U+FDD0, U+FDD1), of the CR
// mark (below) in a file that needs it, and of the byte marks' own range.
// A file with bytes beyond ASCII none of which make a UTF-8 character it can
// show is shown one character per byte instead (Latin-1): an 8-bit file,
// not UTF-8 with a slip. A byte order mark stays in the text, so it is
// saved again. Line ends become '\n' in the text and are written back in
// the file's style: CR LF when every LF of the file follows a CR, else LF.
// The edit control turns every CR into a line break, so a CR that is not
// part of a line end of that style is shown as a visible mark (U+240D, the
// control picture of CR) and saved back as CR. So decodeFileText followed
// by encodeFileText gives back every byte of every file, and no file is
// ever written with a substitute character: a Latin-1 text that gained a
// character Latin-1 cannot hold is saved only after canEncodeFileText said
// so and the user chose UTF-8.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

struct FileText {
  enum class Encoding { Utf8, Latin1 };
  enum class LineEnd { Lf, CrLf };

  QString text; // lines separated by '\n'
  Encoding encoding = Encoding::Utf8;
  LineEnd lineEnd = LineEnd::Lf;
  // The character that stands for a lone CR in the text; null when the text
  // holds the mark as itself (then no CR needed a mark).
  QChar crMark = QChar(0x240D);
  // The text holds byte marks.
  bool hasByteMarks = false;
};

inline constexpr char16_t fileTextCrMark = 0x240D;
inline constexpr char16_t fileTextByteMarkBase = 0xF700; // + the byte, 0x80..0xFF

inline bool isByteMark(QChar c) {
  return c.unicode() >= fileTextByteMarkBase + 0x80 && c.unicode() <= fileTextByteMarkBase + 0xFF;
}

FileText decodeFileText(const QByteArray &bytes);

// The file's bytes for a text: '\n' becomes the line end of the style, the
// CR mark (when not null) becomes CR, a byte mark its byte. Characters that
// Latin-1 cannot hold come out as '?' in a Latin-1 file: a caller that
// writes a file asks canEncodeFileText first.
QByteArray encodeFileText(const QString &text, FileText::Encoding encoding,
                          FileText::LineEnd lineEnd, QChar crMark = QChar(fileTextCrMark));
QByteArray encodeFileText(const FileText &fileText);

// Whether every character of the text can be written in the encoding: a
// Latin-1 text holds none beyond U+00FF but byte marks; no text holds half
// of a UTF-16 pair.
bool canEncodeFileText(const QString &text, FileText::Encoding encoding);
// The index of the first character that cannot be written, or -1.
qsizetype firstUnencodable(const QString &text, FileText::Encoding encoding);
