/*
 * Shows a file's bytes in the input view and writes them back. refreshFromFile asks for another
 * file until one opens or the user cancels, and hands the final path, empty after a cancel, back
 * through its argument. updateTitle has to follow with that path, since save writes to path().
 * Notices shown in place of a file are read-only.
 */
#include "input_window.h"

#include "startup_paths.h"
#include "string_table.h"
#include "window_titles.h"

#include <QFile>

namespace {

// Files of this length or more are not shown.
constexpr qint64 kTooBigToShow = 2147483647;

} // namespace

void CInDoc::refreshFromFile(QString &inputPath, DialogPort &dialogs) {
  QFile file(inputPath);
  while (inputPath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    const std::optional<QString> chosen = dialogs.chooseFile(inputFileDialog());
    if (!chosen) {
      inputPath.clear();
      view()->setPlainText(text(StringId::ErrorOpeningInput));
      view()->setReadOnly(true);
      setModified(false);
      return;
    }
    inputPath = *chosen;
    file.setFileName(inputPath);
  }
  if (file.size() >= kTooBigToShow) {
    view()->setPlainText(text(StringId::FileTooBig));
    view()->setReadOnly(true);
  } else {
    view()->setFileBytes(file.readAll());
    view()->setReadOnly(false);
  }
  setModified(false);
}

void CInDoc::updateTitle(const QString &inputPath) {
  setPath(inputPath);
  setTitle(inputWindowTitle(inputPath));
}

bool CInDoc::save() { return writeTo(path()); }
