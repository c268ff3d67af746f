/*
 * Builds the watch window's text and reports clicks on it. refresh writes the whole text anew from
 * the watch list and the table's sections, then markChangedLines reads it back from the view to
 * colour the changed lines, so the text has to be set first.
 */
#include "windows/watch_view.h"

#include "resources/string_table.h"
#include "session/debug_run.h"
#include "session/watch_sections.h"

#include <QContextMenuEvent>
#include <QTextBlock>

WatchDocument::WatchDocument(QObject *parent) : TextDocument(parent) {
  setTitle(text(StringId::WatchTitle));
}

void WatchDocument::refresh(const DebugRun &run) {
  if (!view()) {
    return;
  }
  EngineWatchQueries engine(run.tableHandle, &run.tableNames, !run.binaryTable);
  // Null when no run is active, so that the engine is not asked.
  WatchQueries *queries = run.active() ? &engine : nullptr;
  StopSummary stop{&run.tableOutline, &run.tableNames, run.callChain.innermostFirst(),
                   run.stopsShown};
  QString watch = watches_.text(queries) + watchSectionsText(stop, queries, watchAll_, changes_);
  watch.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Painting waits until the marks are set; otherwise the new text could appear uncoloured for a
  // moment.
  view()->setUpdatesEnabled(false);
  view()->setPlainText(watch);
  markChangedLines();
  view()->setUpdatesEnabled(true);
  setModified(false);
}

void WatchDocument::markChangedLines() {
  QList<QTextEdit::ExtraSelection> marks;
  const QStringList lines = view()->viewText().split(u'\n');
  for (const int line : changedLines(lines)) {
    QTextEdit::ExtraSelection mark;
    // Both the list and the blocks count from 0: index 3 marks the fourth line.
    mark.cursor = QTextCursor(view()->document()->findBlockByNumber(line));
    mark.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    mark.format.setForeground(QColor(170, 0, 0));
    mark.format.setBackground(QColor(255, 235, 200));
    marks.append(mark);
  }
  // Replaces the earlier marks, so an empty list removes them.
  view()->setExtraSelections(marks);
}

void WatchView::mouseDoubleClickEvent(QMouseEvent *event) {
  EditView::mouseDoubleClickEvent(event);
  Q_EMIT lineDoubleClicked(cursorForPosition(event->position().toPoint()).blockNumber());
}

void WatchView::contextMenuEvent(QContextMenuEvent *event) {
  // Moved before the signal, so that a slot finds the caret on the clicked line.
  setTextCursor(cursorForPosition(event->pos()));
  Q_EMIT popupRequested(event->globalPos());
}
