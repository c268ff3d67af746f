/*
 * Moves the table between its file and the view, and keeps path and title in step.
 */
#include "table_window.h"

#include "window_titles.h"

#include <QContextMenuEvent>

bool CVltDoc::open(const QString &path) {
  QByteArray bytes;
  // Reading comes first, so a failed read leaves text, path and modified state alone.
  if (!readBytes(path, bytes)) {
    return false;
  }
  view()->setFileBytes(bytes);
  setPath(path);
  setModified(false);
  return true;
}

bool CVltDoc::save(const QString &path) {
  if (!writeTo(path)) {
    return false;
  }
  setPath(path);
  updateTitle();
  return true;
}

void CVltDoc::updateTitle() { setTitle(tableWindowTitle(path())); }

void CVltVw::contextMenuEvent(QContextMenuEvent *event) {
  // An existing selection survives the right click.
  if (!textCursor().hasSelection()) {
    setTextCursor(cursorForPosition(event->pos()));
  }
  Q_EMIT popupRequested(event->globalPos());
}
