/*
 * Shows the table's text with its breakpoint margin, syntax colours and value tips. The view, its
 * margin and its line tracker share one Breakpoints object, and the run is held by reference, so
 * the margin and the tips see its state of the moment. The text is loaded first and
 * startLineTracking called after it, so that loading does not count as editing.
 */
#include "windows/table_view.h"

#include "session/window_titles.h"

#include "session/breakpoints.h"
#include "session/debug_run.h"
#include "session/line_tracker.h"
#include "session/quick_watch_line.h"
#include "session/watch_name_pick.h"
#include "session/watch_queries.h"
#include "windows/breakpoint_margin.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QTextBlock>
#include <QToolTip>

bool TableDocument::open(const QString &path) {
  QByteArray bytes;
  // Path and text change only after a successful read; a failed open leaves both as they were.
  if (!readBytes(path, bytes)) {
    return false;
  }
  view()->setFileBytes(bytes);
  setPath(path);
  setModified(false);
  return true;
}

void TableDocument::updateTitle() { setTitle(tableWindowTitle(path())); }

// Breakpoints and run are kept by reference and must outlive the view. The margin gets a function
// for the stop line rather than a value, -1 standing for no active run.
TableView::TableView(EditServices &services, Breakpoints &breakPoints, const DebugRun &run,
                     QWidget *parent)
    : EditView(QStringLiteral("VelTable"), services, parent), run_(run), breakPoints_(breakPoints),
      margin_(new BreakpointMargin(*this, &breakPoints,
                                   [&run] { return run.active() ? run.stopLine : -1; })) {
  connect(margin_, &BreakpointMargin::viewportMarginsChanged, this,
          [this](const QMargins &margins) { setViewportMargins(margins); });
  connect(margin_, &BreakpointMargin::lineClicked, this, [this](int line) {
    // A click toggles: set() runs only when clear() returns false.
    if (!breakPoints_.clear(line)) {
      breakPoints_.set(line);
    }
    margin_->redrawLines(line, line);
  });
  margin_->setHitCounts(&run.hitCounts);
  // Comes after the connections above, so that no change of the margins it signals is missed.
  margin_->layOut();
}

LineTracker *TableView::startLineTracking() {
  // Made once; a second tracker would follow the same edits twice.
  if (tracker_ == nullptr) {
    tracker_ = new LineTracker(*document(), breakPoints_);
    connect(tracker_, &LineTracker::linesShifted, margin_,
            [this] { margin_->redrawLines(-1, -1); });
  }
  return tracker_;
}

void TableView::setSyntaxHighlighting(bool on) {
  if (on) {
    setTableSyntax(TableColours::forPalette(palette()));
  } else if (showsTableSyntax()) {
    setTableSyntax(std::nullopt);
  }
}

void TableView::changeEvent(QEvent *event) {
  EditView::changeEvent(event);
  // The desktop changed between light and dark: the colours follow.
  if (event->type() == QEvent::PaletteChange && showsTableSyntax()) {
    setTableSyntax(TableColours::forPalette(palette()));
  }
}

QString TableView::valueTipAt(const QPoint &viewportPosition) const {
  if (!run_.stopped()) {
    return {};
  }
  const QTextCursor cursor = cursorForPosition(viewportPosition);
  const QTextBlock block = cursor.block();
  // Beside or below the text of a line there is no name.
  QTextCursor lineEnd(block);
  lineEnd.movePosition(QTextCursor::EndOfBlock);
  // The caret's place after the last character. cursorForPosition returns the nearest character
  // even for a point in empty space, so without this test the area right of a short line would
  // show the tip of its last name.
  const QRect endRect = cursorRect(lineEnd);
  if (viewportPosition.x() > endRect.right() || viewportPosition.y() > endRect.bottom()) {
    return {};
  }
  const WatchNamePick pick = pickWatchName(block.text(), cursor.positionInBlock(), QString());
  if (!pick.found()) {
    return {};
  }
  EngineWatchQueries engine(run_.tableHandle, &run_.tableNames, !run_.binaryTable);
  return quickWatchLine(pick.name, pick.kind, &engine);
}

bool TableView::viewportEvent(QEvent *event) {
  if (event->type() == QEvent::ToolTip) {
    const auto *help = static_cast<QHelpEvent *>(event);
    // Tool tip events come to the viewport, so pos() is already in the coordinates valueTipAt
    // expects.
    const QString tip = valueTipAt(help->pos());
    if (!tip.isEmpty()) {
      QToolTip::showText(help->globalPos(), tip, viewport());
      return true;
    }
    QToolTip::hideText(); // a value shown before belongs to another place
  }
  return EditView::viewportEvent(event);
}

void TableView::contextMenuEvent(QContextMenuEvent *event) {
  // A selection is kept for the menu's commands; without one the caret moves to the click.
  if (!textCursor().hasSelection()) {
    setTextCursor(cursorForPosition(event->pos()));
  }
  Q_EMIT popupRequested(event->globalPos());
}
