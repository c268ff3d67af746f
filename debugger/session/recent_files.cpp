/*
 * Maps a list of paths to numbered settings keys and back. addRecentFile changes only the caller's
 * list, so a writeRecentFiles call has to follow for the change to last.
 */
#include "session/recent_files.h"

#include "platform/ini_file.h"

namespace {

const QString kSection = QStringLiteral("Recent File List");
constexpr int kEntries = 4;

QString keyOf(int index) { return QStringLiteral("File%1").arg(index + 1); }

} // namespace

QStringList readRecentFiles(const IniFile &settings) {
  QStringList files;
  for (int i = 0; i < kEntries; ++i) {
    const QString path = settings.readString(kSection, keyOf(i));
    if (!path.isEmpty()) {
      files.append(path);
    }
  }
  return files;
}

void writeRecentFiles(IniFile &settings, const QStringList &files) {
  for (int i = 0; i < kEntries; ++i) {
    if (i < files.size()) {
      settings.writeString(kSection, keyOf(i), files[i]);
    } else {
      // Without the removal, a list that got shorter would bring old paths back at the next read.
      settings.removeKey(kSection, keyOf(i));
    }
  }
}

void addRecentFile(QStringList &files, const QString &path) {
  if (path.isEmpty()) {
    return;
  }
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > kEntries) {
    files.removeLast();
  }
}
