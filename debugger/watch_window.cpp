#include "watch_window.h"

#include "string_table.h"

#include <QContextMenuEvent>

CWatDoc::CWatDoc(QObject *parent) : CTextDoc(parent) { setTitle(text(StringId::WatchTitle)); }

QString CWatDoc::idleWatchText() const {
  QString watch = QStringLiteral("======= Active Groups =======\r\n");
  watch += text(StringId::NoActiveGroups);
  watch += QStringLiteral("\r\n\r\n======= Active Store =======\r\n");
  watch += text(StringId::NoActiveStore);
  watch += QStringLiteral("\r\n\r\n======= Stores =======\r\n");
  for (const QString &name : watchedStores) {
    watch += name + text(StringId::StoreNotShown) + QStringLiteral("\r\n");
  }
  watch += QStringLiteral("\r\n======= Switches =======\r\n");
  for (const QString &name : watchedSwitches) {
    watch += name + text(StringId::SwitchNotShown) + QStringLiteral("\r\n");
  }
  return watch;
}

void CWatDoc::refresh() {
  if (!view()) {
    return;
  }
  QString watch = idleWatchText();
  watch.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  view()->setPlainText(watch);
  setModified(false);
}

void CWatVw::contextMenuEvent(QContextMenuEvent *event) {
  setTextCursor(cursorForPosition(event->pos()));
  Q_EMIT popupRequested(event->globalPos());
}
