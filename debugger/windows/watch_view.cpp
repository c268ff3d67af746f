#include "windows/watch_view.h"

#include "resources/string_table.h"
#include "session/debug_run.h"

#include <QContextMenuEvent>

WatchDocument::WatchDocument(QObject *parent) : TextDocument(parent) {
  setTitle(text(StringId::WatchTitle));
}

void WatchDocument::refresh(const DebugRun &run) {
  if (!view()) {
    return;
  }
  EngineWatchQueries engine(run.tableHandle, &run.tableNames, !run.binaryTable);
  QString watch = watches_.text(run.active() ? &engine : nullptr);
  watch.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  view()->setUpdatesEnabled(false);
  view()->setPlainText(watch);
  view()->setUpdatesEnabled(true);
  setModified(false);
}

void WatchView::contextMenuEvent(QContextMenuEvent *event) {
  setTextCursor(cursorForPosition(event->pos()));
  Q_EMIT popupRequested(event->globalPos());
}
