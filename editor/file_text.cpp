// Decoding a file's bytes into the text an edit view shows, and encoding
// that text back into the same bytes.
#include "file_text.h"

namespace {

// Characters the edit control turns into a paragraph break wherever they
// stand; a UTF-8 text holding one of them cannot be shown as it is.
bool breaksParagraph(QChar c) {
  const char16_t u = c.unicode();
  return u == u'\n' || u == u'\r' || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

// CR LF when the file has line ends and every LF follows a CR.
FileText::LineEnd lineEndStyle(const QByteArray &bytes) {
  bool anyLf = false;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      if (i == 0 || bytes[i - 1] != '\r') {
        return FileText::LineEnd::Lf;
      }
      anyLf = true;
    }
  }
  return anyLf ? FileText::LineEnd::CrLf : FileText::LineEnd::Lf;
}

// Whether the file holds a CR that is not part of a line end of the style.
bool hasLoneCr(const QByteArray &bytes, FileText::LineEnd lineEnd) {
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      const bool lineEndCr =
          lineEnd == FileText::LineEnd::CrLf && i + 1 < bytes.size() && bytes[i + 1] == '\n';
      if (!lineEndCr) {
        return true;
      }
    }
  }
  return false;
}

// The decoded text when the bytes are UTF-8 that the control can keep.
bool decodeUtf8(const QByteArray &bytes, bool needsMark, QString &text) {
  // fromUtf8 drops a leading byte order mark; keep it as a character.
  static const QByteArray bom("\xef\xbb\xbf");
  text = bytes.startsWith(bom) ? QChar(0xFEFF) + QString::fromUtf8(bytes.mid(bom.size()))
                               : QString::fromUtf8(bytes);
  if (text.toUtf8() != bytes) {
    return false; // not valid UTF-8: some sequence did not survive
  }
  for (QChar c : std::as_const(text)) {
    if ((breaksParagraph(c) && c != u'\n' && c != u'\r') ||
        (needsMark && c == QChar(fileTextCrMark))) {
      return false;
    }
  }
  return true;
}

// Turns the file's line ends into '\n' and its other CRs into the mark.
QString toViewText(const QString &decoded, FileText::LineEnd lineEnd, QChar crMark) {
  if (!decoded.contains(u'\r')) {
    return decoded;
  }
  QString text;
  text.reserve(decoded.size());
  for (qsizetype i = 0; i < decoded.size(); ++i) {
    const QChar c = decoded[i];
    if (c != u'\r') {
      text.append(c);
    } else if (lineEnd == FileText::LineEnd::CrLf && i + 1 < decoded.size() &&
               decoded[i + 1] == u'\n') {
      // the CR of a CR LF line end: the LF that follows stands for both
    } else {
      text.append(crMark);
    }
  }
  return text;
}

} // namespace

FileText decodeFileText(const QByteArray &bytes) {
  FileText result;
  result.lineEnd = lineEndStyle(bytes);
  const bool needsMark = hasLoneCr(bytes, result.lineEnd);
  QString decoded;
  if (decodeUtf8(bytes, needsMark, decoded)) {
    result.encoding = FileText::Encoding::Utf8;
    if (!needsMark && decoded.contains(QChar(fileTextCrMark))) {
      result.crMark = QChar(); // the mark is the file's own character here
    }
  } else {
    result.encoding = FileText::Encoding::Latin1;
    decoded = QString::fromLatin1(bytes);
  }
  result.text = toViewText(decoded, result.lineEnd, QChar(fileTextCrMark));
  return result;
}

QByteArray encodeFileText(const QString &text, FileText::Encoding encoding,
                          FileText::LineEnd lineEnd, QChar crMark) {
  const bool marks = !crMark.isNull() && text.contains(crMark);
  if (lineEnd == FileText::LineEnd::Lf && !marks) {
    return encoding == FileText::Encoding::Utf8 ? text.toUtf8() : text.toLatin1();
  }
  QString fileForm;
  fileForm.reserve(text.size() + text.size() / 16);
  for (QChar c : text) {
    if (c == u'\n' && lineEnd == FileText::LineEnd::CrLf) {
      fileForm.append(u"\r\n");
    } else if (!crMark.isNull() && c == crMark) {
      fileForm.append(u'\r');
    } else {
      fileForm.append(c);
    }
  }
  return encoding == FileText::Encoding::Utf8 ? fileForm.toUtf8() : fileForm.toLatin1();
}

QByteArray encodeFileText(const FileText &fileText) {
  return encodeFileText(fileText.text, fileText.encoding, fileText.lineEnd, fileText.crMark);
}

bool canEncodeFileText(const QString &text, FileText::Encoding encoding) {
  if (encoding == FileText::Encoding::Utf8) {
    return QString::fromUtf8(text.toUtf8()) == text; // lone surrogates cannot be written
  }
  for (QChar c : text) {
    if (c.unicode() > 0xFF) {
      return false;
    }
  }
  return true;
}
