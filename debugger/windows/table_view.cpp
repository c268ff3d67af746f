#include "windows/table_view.h"

#include "session/window_titles.h"

#include "session/breakpoints.h"
#include "session/debug_run.h"
#include "session/line_tracker.h"
#include "windows/breakpoint_margin.h"

#include <QContextMenuEvent>

bool TableDocument::open(const QString &path) {
  QByteArray bytes;
  if (!readBytes(path, bytes)) {
    return false;
  }
  view()->setFileBytes(bytes);
  setPath(path);
  setModified(false);
  return true;
}

void TableDocument::updateTitle() { setTitle(tableWindowTitle(path())); }

TableView::TableView(EditServices &services, Breakpoints &breakPoints, const DebugRun &run,
                     QWidget *parent)
    : EditView(QStringLiteral("VelTable"), services, parent), breakPoints_(breakPoints),
      margin_(new BreakpointMargin(*this, &breakPoints,
                                   [&run] { return run.active() ? run.stopLine : -1; })) {
  connect(margin_, &BreakpointMargin::viewportMarginsChanged, this,
          [this](const QMargins &margins) { setViewportMargins(margins); });
  connect(margin_, &BreakpointMargin::lineClicked, this, [this](int line) {
    if (!breakPoints_.clear(line)) {
      breakPoints_.set(line);
    }
    margin_->redrawLines(line, line);
  });
  margin_->setHitCounts(&run.hitCounts);
  margin_->layOut();
}

LineTracker *TableView::startLineTracking() {
  if (tracker_ == nullptr) {
    tracker_ = new LineTracker(*document(), breakPoints_);
    connect(tracker_, &LineTracker::linesShifted, margin_,
            [this] { margin_->redrawLines(-1, -1); });
  }
  return tracker_;
}

void TableView::contextMenuEvent(QContextMenuEvent *event) {
  if (!textCursor().hasSelection()) {
    setTextCursor(cursorForPosition(event->pos()));
  }
  Q_EMIT popupRequested(event->globalPos());
}
