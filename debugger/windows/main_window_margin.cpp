// MainWindow and the table window's margin: View > Line Numbers and Hit
// Counts, Debug > Clear Hit Counts.
#include "windows/main_window.h"

#include "session/line_tracker.h"
#include "windows/breakpoint_margin.h"
#include "windows/table_view.h"

void MainWindow::setUpTableMargin() {
  TableView *view = tableView();
  if (view == nullptr) {
    return;
  }
  // The counts of the last table's run say nothing of this table's lines.
  app_.run.hitCounts = HitCounts();
  view->margin()->setColumns(app_.state.margin.columns);
  if (LineTracker *tracker = view->lineTracker()) {
    connect(tracker, &LineTracker::linesShifted, view,
            [this](int firstLine, int change) { app_.run.hitCounts.shift(firstLine, change); });
  }
}

void MainWindow::describeMargin(CommandContext &context) const {
  context.lineNumbersShown = app_.state.margin.columns.lineNumbers;
  context.hitCountsShown = app_.state.margin.columns.hitCounts;
  context.hitCountsPresent = !app_.run.hitCounts.isEmpty();
}

void MainWindow::runMarginCommand(CommandId id) {
  MarginColumns &columns = app_.state.margin.columns;
  if (id == CommandId::ViewLineNumbers) {
    columns.lineNumbers = !columns.lineNumbers;
  } else if (id == CommandId::ViewHitCounts) {
    columns.hitCounts = !columns.hitCounts;
  } else {
    app_.run.hitCounts.clear();
  }
  if (TableView *view = tableView()) {
    view->margin()->setColumns(columns);
  }
}
