#include "editor/text_highlighter.h"

#include "editor/file_text.h"

#include <tuple>
#include <utility>

namespace {

// A format that does no more than colour the text shows nothing on a
// blank; one that changes the face or underlines does (a bold blank is
// wider in some fonts).
bool colourOnly(const QTextCharFormat &format) {
  return format.fontWeight() <= QFont::Normal && !format.fontItalic() &&
         format.underlineStyle() == QTextCharFormat::NoUnderline;
}

// The range [start, end) widened over the blanks on either side of it.
std::pair<int, int> overBlanks(const QString &text, int start, int end) {
  while (start > 0 && text[start - 1] == u' ') {
    --start;
  }
  while (end < text.size() && text[end] == u' ') {
    ++end;
  }
  return {start, end};
}

} // namespace

TextHighlighter::TextHighlighter(QTextDocument *document) : QSyntaxHighlighter(document) {
  markFormat_.setBackground(QColor(192, 0, 0));
  markFormat_.setForeground(Qt::white);
  markFormat_.setToolTip(QStringLiteral("A byte that is not UTF-8 text; it is saved as it was"));
}

void TextHighlighter::highlightBlock(const QString &text) {
  if (syntax_) {
    highlightSyntax(text);
  } else {
    setCurrentBlockState(-1);
  }
  if (byteMarks_) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (isByteMark(text[i])) {
        setFormat(int(i), 1, markFormat_);
      }
    }
  }
}

void TextHighlighter::highlightSyntax(const QString &text) {
  const int previous = previousBlockState();
  const LineState before = previous < 0 ? LineState::Table : static_cast<LineState>(previous);
  bool inBegin = false;
  // The compiler drops a byte order mark at the start of the table; the
  // text keeps it, so that it is saved again.
  const int skipped = currentBlock().blockNumber() == 0 && text.startsWith(QChar(0xFEFF)) ? 1 : 0;
  const LineState after =
      tokenizer_.tokenize(QStringView(text).sliced(skipped), before, tokens_, &inBegin);
  setCurrentBlockState(static_cast<int>(after));
  bool header = false;
  for (const TableToken &token : tokens_) {
    header = header || token.kind == TokenClass::GroupHeader;
  }
  if (inBegin) {
    QTextCharFormat tint;
    tint.setBackground(syntax_->beginSectionBackground());
    setFormat(0, int(text.size()), tint);
  }
  for (const TableToken &token : tokens_) {
    QTextCharFormat format = syntax_->format(token.kind);
    if (header) {
      format.setFontWeight(QFont::Bold); // the header's names as its keyword
    }
    if (inBegin) {
      format.setBackground(syntax_->beginSectionBackground());
    }
    int start = token.start + skipped;
    int end = start + token.length;
    // A line is drawn one run of a format at a time, and each run costs
    // about as much as its characters: a coloured token takes the blanks
    // beside it into its run instead of leaving them runs of their own.
    if (colourOnly(format)) {
      std::tie(start, end) = overBlanks(text, start, end);
    }
    setFormat(start, end - start, format);
  }
}
