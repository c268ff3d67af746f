#include "editor/shaped_line_cache.h"

#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

void ShapedLineCache::keep(QTextDocument *document, int first, int last) {
  if (document != document_) {
    // A view's other document (a parked one) keeps the few lines it had.
    document_ = document;
    first_ = 0;
    last_ = -1;
  }
  if (first == first_ && last == last_) {
    return;
  }
  release(first_, std::min(last_, first - 1));
  release(std::max(first_, last + 1), last_);
  for (QTextBlock block = document->findBlockByNumber(first);
       block.isValid() && block.blockNumber() <= last; block = block.next()) {
    block.layout()->setCacheEnabled(true);
  }
  first_ = first;
  last_ = last;
}

void ShapedLineCache::release(int from, int to) {
  for (QTextBlock block = document_->findBlockByNumber(from);
       block.isValid() && block.blockNumber() <= to; block = block.next()) {
    QTextLayout *layout = block.layout();
    layout->setCacheEnabled(false);
    // Setting the (unused) text of a block's layout drops its shaped glyphs
    // and lines; the document lays the block out again when it is needed.
    layout->setText(QString());
  }
}
