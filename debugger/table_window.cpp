#include "table_window.h"

#include "window_titles.h"

bool CVltDoc::open(const QString &path) {
  QByteArray bytes;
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
