#include "editor/edit_document_layout.h"

#include <QTextBlock>
#include <QTextDocument>

EditDocumentLayout::EditDocumentLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document), blockCount_(document->blockCount()) {}

void EditDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
  const QTextDocument *doc = document();
  const bool sameLines = doc->blockCount() == blockCount_;
  blockCount_ = doc->blockCount();
  // No line was added or removed, so nothing removed crossed a line end;
  // when the text now there ends in the line it starts in, the change is
  // that line's.
  if (sameLines && charsAdded > 0 &&
      doc->findBlock(from) == doc->findBlock(from + charsAdded - 1)) {
    QPlainTextDocumentLayout::documentChanged(from, 0, charsAdded);
    return;
  }
  QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}
