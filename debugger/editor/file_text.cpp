// Decoding a file's bytes into the text an edit view shows, and encoding
// that text back into the same bytes.
#include "editor/file_text.h"

#include <algorithm>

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
        (needsMark && c == QChar(fileTextCrMark)) || isByteMark(c)) {
      return false;
    }
  }
  return true;
}

// The length of the valid UTF-8 sequence of two or more bytes at `i`, with
// its code point; 0 when there is none (a stray or cut byte, an overlong
// form, a surrogate, beyond U+10FFFF).
int utf8SequenceAt(const QByteArray &bytes, qsizetype i, char32_t &codePoint) {
  const auto byte = [&bytes](qsizetype at) { return static_cast<unsigned char>(bytes[at]); };
  const unsigned char lead = byte(i);
  int length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (i + length > bytes.size() || byte(i + 1) < low || byte(i + 1) > high) {
    return 0;
  }
  codePoint = lead & (0xFF >> (length + 1));
  for (int k = 1; k < length; ++k) {
    if (k > 1 && (byte(i + k) < 0x80 || byte(i + k) > 0xBF)) {
      return 0;
    }
    codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
  }
  return length;
}

// Characters whose bytes are shown as byte marks rather than as themselves.
bool shownAsByteMarks(char32_t c, bool needsMark) {
  return c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || (needsMark && c == fileTextCrMark) ||
         (c >= fileTextByteMarkBase + 0x80u && c <= fileTextByteMarkBase + 0xFFu);
}

// The bytes decoded as UTF-8 with every byte it cannot show as a byte mark;
// false when not one character beyond ASCII is shown as itself (the file is
// then taken for an 8-bit one).
bool decodeUtf8WithByteMarks(const QByteArray &bytes, bool needsMark, QString &text) {
  text.clear();
  text.reserve(bytes.size());
  bool shownBeyondAscii = false;
  for (qsizetype i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    char32_t codePoint = 0;
    const int length = byte < 0x80 ? 1 : utf8SequenceAt(bytes, i, codePoint);
    if (length == 1) {
      text.append(QChar(byte));
    } else if (length == 0 || shownAsByteMarks(codePoint, needsMark)) {
      const int marked = std::max(length, 1);
      for (int k = 0; k < marked; ++k) {
        text.append(
            QChar(char16_t(fileTextByteMarkBase + static_cast<unsigned char>(bytes[i + k]))));
      }
    } else {
      text.append(QChar::fromUcs4(codePoint));
      shownBeyondAscii = true;
    }
    i += std::max(length, 1);
  }
  return shownBeyondAscii;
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
  } else if (decodeUtf8WithByteMarks(bytes, needsMark, decoded)) {
    result.encoding = FileText::Encoding::Utf8;
    result.hasByteMarks = true;
    if (!needsMark && decoded.contains(QChar(fileTextCrMark))) {
      result.crMark = QChar();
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
  const bool utf8 = encoding == FileText::Encoding::Utf8;
  const auto special = [&](QChar c) {
    return (c == u'\n' && lineEnd == FileText::LineEnd::CrLf) ||
           (!crMark.isNull() && c == crMark) || isByteMark(c);
  };
  if (std::none_of(text.begin(), text.end(), special)) {
    return utf8 ? text.toUtf8() : text.toLatin1();
  }
  QByteArray bytes;
  bytes.reserve(text.size() + text.size() / 16);
  qsizetype runStart = 0;
  const auto endRun = [&](qsizetype at) {
    const QStringView run = QStringView(text).mid(runStart, at - runStart);
    bytes.append(utf8 ? run.toUtf8() : run.toLatin1());
    runStart = at + 1;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!special(c)) {
      continue;
    }
    endRun(i);
    if (c == u'\n') {
      bytes.append("\r\n");
    } else if (isByteMark(c)) {
      bytes.append(char(c.unicode() - fileTextByteMarkBase));
    } else {
      bytes.append('\r');
    }
  }
  endRun(text.size());
  return bytes;
}

QByteArray encodeFileText(const FileText &fileText) {
  return encodeFileText(fileText.text, fileText.encoding, fileText.lineEnd, fileText.crMark);
}

qsizetype firstUnencodable(const QString &text, FileText::Encoding encoding) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      if (encoding == FileText::Encoding::Latin1) {
        return i;
      }
      ++i;
    } else if (c.isSurrogate() ||
               (encoding == FileText::Encoding::Latin1 && c.unicode() > 0xFF && !isByteMark(c))) {
      return i;
    }
  }
  return -1;
}

bool canEncodeFileText(const QString &text, FileText::Encoding encoding) {
  return firstUnencodable(text, encoding) < 0;
}
