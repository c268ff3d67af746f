// ByteMarkHighlighter: shows the byte marks of a document (the bytes of a
// file that its UTF-8 text cannot show, see FileText) in white on red, so
// that they stand out from the text around them. The edit view gives one
// to a document only while its file has such bytes.
#pragma once

#include <QSyntaxHighlighter>

class ByteMarkHighlighter : public QSyntaxHighlighter {
  Q_OBJECT
public:
  explicit ByteMarkHighlighter(QTextDocument *document);

protected:
  void highlightBlock(const QString &text) override;

private:
  QTextCharFormat markFormat_;
};
