/*
 * Keeps the two lists of watched names and rebuilds the whole watch view from them on each
 * refresh. Changing a list does not redraw anything here, so a refresh has to follow.
 */
#include "watch_window.h"

#include "debug_run.h"
#include "string_table.h"
#include "watch_text.h"

#include <QContextMenuEvent>

CWatDoc::CWatDoc(QObject *parent) : CTextDoc(parent) { setTitle(text(StringId::WatchTitle)); }

void CWatDoc::addWatch(const QString &name, WatchKind kind) {
  addWatchedName(kind == WatchKind::Store ? watchedStores : watchedSwitches, name);
}

void CWatDoc::clearWatches() {
  watchedStores.clear();
  watchedSwitches.clear();
}

void CWatDoc::readWatches(const IniFile &profile) {
  ::readWatches(profile, watchedStores, watchedSwitches);
}

void CWatDoc::writeWatches(IniFile &profile) const {
  ::writeWatches(profile, watchedStores, watchedSwitches);
}

void CWatDoc::refresh(const DebugRun &run) {
  if (!view()) {
    return;
  }
  EngineWatchQueries engine(run.tableHandle, &run.tableNames, !run.binaryTable);
  // A null query object outside a run makes each value say that no run is in progress.
  QString watch = watchText(watchedStores, watchedSwitches, run.running ? &engine : nullptr);
  watch.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  view()->setUpdatesEnabled(false);
  view()->setPlainText(watch);
  view()->setUpdatesEnabled(true);
  // Generated text is no user edit.
  setModified(false);
}

void CWatVw::contextMenuEvent(QContextMenuEvent *event) {
  // The caret goes to the clicked line first, because Delete Watch judges the caret's line.
  setTextCursor(cursorForPosition(event->pos()));
  Q_EMIT popupRequested(event->globalPos());
}
