/*
 * Keeps the display choices in the program's state and applies them to the table view. setUp shows
 * them in a new view; run changes the state first and then the open view, if there is one. A
 * toggle without a table window is therefore not lost, as the next setUp applies it.
 */
#include "windows/table_view_choices.h"

#include "session/line_tracker.h"
#include "windows/breakpoint_margin.h"
#include "windows/table_view.h"

TableViewChoices::TableViewChoices(AppContext &app, TableViewSource tableView)
    : app_(app), tableView_(std::move(tableView)) {}

void TableViewChoices::setUp(TableView &view) {
  view.setSyntaxHighlighting(app_.state.syntaxHighlighting);
  // Overwritten in place: the view's margin holds a pointer to this object.
  app_.run.hitCounts = HitCounts();
  view.margin()->setColumns(app_.state.margin.columns);
  // The tracker exists only after startLineTracking, so that call has to come before setUp for the
  // counts to follow edits.
  if (LineTracker *tracker = view.lineTracker()) {
    // The counts stay with their lines while the table is edited.
    QObject::connect(
        tracker, &LineTracker::linesShifted, &view,
        [&run = app_.run](int firstLine, int change) { run.hitCounts.shift(firstLine, change); });
  }
}

void TableViewChoices::describe(CommandContext &context) const {
  context.syntaxHighlighting = app_.state.syntaxHighlighting;
  context.lineNumbersShown = app_.state.margin.columns.lineNumbers;
  context.hitCountsShown = app_.state.margin.columns.hitCounts;
  context.hitCountsPresent = !app_.run.hitCounts.isEmpty();
}

bool TableViewChoices::run(CommandId id) {
  MarginColumns &columns = app_.state.margin.columns;
  switch (id) {
  case CommandId::ViewSyntaxHighlighting:
    app_.state.syntaxHighlighting = !app_.state.syntaxHighlighting;
    if (TableView *view = tableView_()) {
      view->setSyntaxHighlighting(app_.state.syntaxHighlighting);
    }
    // Returns here because the margin's columns, set below for the other commands, are not
    // concerned.
    return true;
  case CommandId::ViewLineNumbers:
    columns.lineNumbers = !columns.lineNumbers;
    break;
  case CommandId::ViewHitCounts:
    columns.hitCounts = !columns.hitCounts;
    break;
  case CommandId::ClearHitCounts:
    app_.run.hitCounts.clear();
    break;
  default:
    return false;
  }
  if (TableView *view = tableView_()) {
    view->margin()->setColumns(columns);
  }
  return true;
}
