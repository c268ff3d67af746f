// TextDocument: path, title, modified flag and the file reading and writing
// shared by the document windows.
#include "windows/text_document.h"

#include "editor/edit_view.h"
#include "editor/file_part.h"

#include <QFile>
#include <QSaveFile>

void TextDocument::setTitle(const QString &title) {
  title_ = title;
  Q_EMIT titleChanged();
}

bool TextDocument::isModified() const { return view_ && view_->document()->isModified(); }

void TextDocument::setModified(bool modified) {
  if (view_) {
    view_->document()->setModified(modified);
  }
}

bool TextDocument::readBytes(const QString &path, QByteArray &bytes) {
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    return false;
  }
  bytes = file.readAll();
  return file.error() == QFileDevice::NoError;
}

bool TextDocument::writeTo(const QString &path) {
  if (!view_ || path.isEmpty()) {
    return false;
  }
  if (const std::optional<FilePart> &part = view_->shownPart()) {
    // The window holds only the file's first lines: the file is copied.
    if (!copyWholeFile(part->path, path)) {
      return false;
    }
    view_->partNowFrom(path);
    setModified(false);
    return true;
  }
  view_->finishLoading(); // the whole file is written, not the part shown so far
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return false;
  }
  file.write(view_->fileBytes());
  if (!file.commit()) {
    return false;
  }
  setModified(false);
  return true;
}
