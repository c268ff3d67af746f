/*
 * Gives each byte mark in a text block its own one-character format, built once in the constructor
 * and reused for every block Qt passes in.
 */
#include "editor/byte_mark_highlighter.h"

#include "editor/file_text.h"

ByteMarkHighlighter::ByteMarkHighlighter(QTextDocument *document) : QSyntaxHighlighter(document) {
  markFormat_.setBackground(QColor(192, 0, 0));
  markFormat_.setForeground(Qt::white);
  markFormat_.setToolTip(QStringLiteral("A byte that is not UTF-8 text; it is saved as it was"));
}

void ByteMarkHighlighter::highlightBlock(const QString &text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (isByteMark(text[i])) {
      setFormat(int(i), 1, markFormat_);
    }
  }
}
