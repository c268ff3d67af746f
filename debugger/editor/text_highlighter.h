// TextHighlighter: the one highlighter of a document. It shows the byte
// marks of a file (the bytes its UTF-8 text cannot show, see FileText) in
// white on red, and, when asked, the table syntax (TableTokenizer) in the
// colours of TableColours; byte marks stand out over the syntax colours.
// The edit view gives a document one only while it has something to show,
// since a highlighter goes over every line of a big file.
#pragma once

#include "editor/table_colours.h"
#include "editor/table_tokenizer.h"

#include <QSyntaxHighlighter>
#include <optional>
#include <vector>

class TextHighlighter : public QSyntaxHighlighter {
  Q_OBJECT
public:
  explicit TextHighlighter(QTextDocument *document);

  // Each change shows at the next highlighting of the lines: a caller
  // changing what is shown of the text already there rehighlights.
  void setByteMarks(bool on) { byteMarks_ = on; }
  bool byteMarks() const { return byteMarks_; }
  // The table syntax in these colours; nothing switches it off.
  void setTableSyntax(std::optional<TableColours> colours) { syntax_ = std::move(colours); }
  bool tableSyntax() const { return syntax_.has_value(); }
  bool showsAnything() const { return byteMarks_ || syntax_.has_value(); }

protected:
  void highlightBlock(const QString &text) override;

private:
  void highlightSyntax(const QString &text);

  QTextCharFormat markFormat_;
  bool byteMarks_ = false;
  std::optional<TableColours> syntax_;
  TableTokenizer tokenizer_;
  std::vector<TableToken> tokens_; // kept between lines to spare allocations
};
