// FileText: the text form of a file as the edit views show it, and the way
// back to the file's exact bytes.
//
// A file is shown as UTF-8 when its bytes are valid UTF-8 (a byte order mark
// stays in the text, so it is saved again), otherwise one character per byte
// (Latin-1). Its line ends become '\n' in the text and are written back in
// the file's style: CR LF when every LF of the file follows a CR, else LF.
// The edit control turns every CR into a line break, so a CR that is not
// part of a line end of that style is shown as a visible mark (U+240D, the
// control picture of CR) and saved back as CR. A UTF-8 file that holds a
// character the control would turn into a line break (U+2029, U+FDD0,
// U+FDD1), or the mark itself together with CRs that need it, is shown one
// character per byte instead. So decodeFileText followed by encodeFileText
// gives back every byte of every file.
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
};

inline constexpr char16_t fileTextCrMark = 0x240D;

FileText decodeFileText(const QByteArray &bytes);

// The file's bytes for a text: '\n' becomes the line end of the style, the
// CR mark (when not null) becomes CR. Characters that Latin-1 cannot hold
// are written as '?' in a Latin-1 file (see canEncodeFileText).
QByteArray encodeFileText(const QString &text, FileText::Encoding encoding,
                          FileText::LineEnd lineEnd, QChar crMark = QChar(fileTextCrMark));
QByteArray encodeFileText(const FileText &fileText);

// Whether every character of the text can be written in the encoding.
bool canEncodeFileText(const QString &text, FileText::Encoding encoding);
