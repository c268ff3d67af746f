/*
 * Makes a window title from a fixed string-table text followed by the document's path, cut to a
 * length limit with the home directory passed along.
 */
#include "session/window_titles.h"

#include "platform/path_text.h"
#include "resources/string_table.h"

#include <QDir>

namespace {

QString shortened(const QString &path, int maxLength) {
  return abbreviatePath(path, maxLength, QDir::homePath());
}

} // namespace

QString tableWindowTitle(const QString &tablePath) {
  const QString title = text(StringId::TableTitle);
  // Without a path the bare title stands alone.
  return tablePath.isEmpty() ? title : title + shortened(tablePath, 30);
}

QString inputWindowTitle(const QString &inputPath) {
  return text(StringId::InputTitle) + shortened(inputPath, 25);
}

QString outputWindowTitle(const QString &outputPath) {
  return text(StringId::OutputTitle) + shortened(outputPath, 25);
}
