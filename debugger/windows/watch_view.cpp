#include "windows/watch_view.h"

#include "resources/string_table.h"
#include "session/debug_run.h"
#include "session/watch_text.h"

#include <QContextMenuEvent>

WatchDocument::WatchDocument(QObject *parent) : TextDocument(parent) {
  setTitle(text(StringId::WatchTitle));
}

void WatchDocument::addWatch(const QString &name, WatchKind kind) {
  addWatchedName(kind == WatchKind::Store ? watchedStores : watchedSwitches, name);
}

void WatchDocument::clearWatches() {
  watchedStores.clear();
  watchedSwitches.clear();
}

void WatchDocument::readWatches(const IniFile &profile) {
  ::readWatches(profile, watchedStores, watchedSwitches);
}

void WatchDocument::writeWatches(IniFile &profile) const {
  ::writeWatches(profile, watchedStores, watchedSwitches);
}

void WatchDocument::refresh(const DebugRun &run) {
  if (!view()) {
    return;
  }
  EngineWatchQueries engine(run.tableHandle, &run.tableNames, !run.binaryTable);
  QString watch = watchText(watchedStores, watchedSwitches, run.active() ? &engine : nullptr);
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
