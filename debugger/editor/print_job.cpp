// Page layout with headers and footers.
#include "editor/print_job.h"

#include "editor/page_header.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextOption>

namespace {

// The page's drawing rectangle and the body within it, from the printer
// font's line height h: a header takes h + h/4 above its line and h/4 below
// it; a footer ends the body h + 2 * (h/4) above the bottom.
struct PageFrame {
  QRect page;
  int lineHeight = 0;
  bool header = false;
  bool footer = false;

  int quarter() const { return lineHeight / 4; }
  int headerLineY() const { return page.top() + lineHeight + quarter(); }
  int footerLineY() const { return page.bottom() - (lineHeight + quarter()); }
  // With a page 1000 high and h = 100, bottom() is 999: the header line is at 125, the body runs
  // from 150 to 849 and the footer line is at 874. A page too small for its header and footer
  // still gets a body 1 high.
  QRect body() const {
    const int top = header ? headerLineY() + quarter() : page.top();
    const int bottom = footer ? page.bottom() - (lineHeight + 2 * quarter()) : page.bottom();
    return QRect(page.left(), top, page.width(), qMax(1, bottom - top));
  }
};

void drawHeaderOrFooter(QPainter &painter, const PageFrame &frame, const QString &text, int top,
                        int lineY) {
  if (!text.isEmpty()) {
    // drawText places the baseline, so the ascent is added to put the text's upper edge at `top`.
    painter.drawText(QPoint(frame.page.left(), top + painter.fontMetrics().ascent()), text);
  }
  painter.drawLine(frame.page.left(), lineY, frame.page.right(), lineY);
}

} // namespace

int printPages(QPrinter &printer, const PrintJob &job) {
  QPainter painter;
  if (!painter.begin(&printer)) {
    return 0;
  }
  painter.setFont(job.font);
  PageFrame frame;
  // Only the size of the paint rectangle is used, in pixels at the printer's resolution; the frame
  // starts at 0, 0.
  frame.page =
      QRect(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
  frame.lineHeight = QFontMetrics(job.font, &printer).height();
  // An empty template draws neither text nor line, and leaves its room to
  // the body.
  frame.header = !job.setup.header.isEmpty();
  frame.footer = !job.setup.footer.isEmpty();
  const QRect body = frame.body();

  QTextDocument document;
  // Lines must be measured with the printer's metrics, or breaks and heights would not match the
  // printed page.
  document.documentLayout()->setPaintDevice(&printer);
  document.setDefaultFont(job.font);
  document.setDocumentMargin(0);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  if (job.tabWidth > 0) {
    option.setTabStopDistance(job.tabWidth);
  }
  document.setDefaultTextOption(option);
  document.setPlainText(job.text);
  // The width wraps the lines and the height cuts the text into pages, stacked one below the other
  // in document coordinates.
  document.setPageSize(body.size());
  const int pages = qMax(1, document.pageCount());

  for (int page = 1; page <= pages; ++page) {
    if (page > 1) {
      // begin() already opened the first page.
      printer.newPage();
    }
    if (frame.header) {
      drawHeaderOrFooter(painter, frame,
                         pageHeaderText(job.setup.header, page, job.filePath, job.headerTime),
                         frame.page.top(), frame.headerLineY());
    }
    painter.save();
    const QRectF slice(0, qreal(page - 1) * body.height(), body.width(), body.height());
    // Moves this page's slice up to the body: with a body 699 high starting at 150, page 2 begins
    // at 699 in the document and is shifted by 150 - 699 = -549. The clip is set after the shift,
    // so it too is in document coordinates.
    painter.translate(body.left(), body.top() - slice.top());
    painter.setClipRect(slice);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = slice;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    // Drops the shift and the clip, which would otherwise misplace or hide the footer.
    painter.restore();
    if (frame.footer) {
      drawHeaderOrFooter(painter, frame,
                         pageHeaderText(job.setup.footer, page, job.filePath, job.footerTime),
                         frame.page.bottom() - frame.lineHeight, frame.footerLineY());
    }
  }
  painter.end();
  return pages;
}
