/*
 * Fills the output window from a file, with a message in place of a file over the size limit, and
 * reports double clicks as line numbers.
 */
#include "windows/output_view.h"

#include "resources/string_table.h"
#include "session/window_titles.h"

#include <QFile>
#include <QMouseEvent>

namespace {

constexpr qint64 kLongestShown = 2147483646;

} // namespace

void OutputDocument::loadFromFile(const QString &outputPath) {
  QFile file(outputPath);
  if (!outputPath.isEmpty() && file.open(QIODevice::ReadOnly)) {
    if (file.size() > kLongestShown) {
      view()->setPlainText(text(StringId::FileTooBig));
    } else {
      view()->loadFile(file);
    }
  }
  // Text that was loaded is no edit, so the flag is reset after the view is filled.
  setModified(false);
}

void OutputDocument::updateTitle(const QString &outputPath) {
  setPath(outputPath);
  setTitle(outputWindowTitle(outputPath));
}

void OutputView::mouseDoubleClickEvent(QMouseEvent *event) {
  EditView::mouseDoubleClickEvent(event);
  Q_EMIT lineDoubleClicked(lineAtPoint(int(event->position().y())));
}
