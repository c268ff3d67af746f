// Path abbreviation for titles and the settings file's location.
#include "platform/path_text.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QChar kSlash = QLatin1Char('/');

// The path with the home folder written as "~", when it lies under it. A
// home folder of "/" (or none) is never abbreviated, since every path would
// lie under it.
QString withTilde(const QString &path, QString home) {
  while (home.size() > 1 && home.endsWith(kSlash)) {
    home.chop(1);
  }
  if (home.isEmpty() || home == kSlash || !path.startsWith(home)) {
    return path;
  }
  if (path.size() > home.size() && path.at(home.size()) != kSlash) {
    return path; // /home/ann2 does not lie under /home/ann
  }
  return QLatin1Char('~') + path.mid(home.size());
}

} // namespace

QString abbreviatePath(const QString &path, int maxLength, const QString &homeFolder) {
  const QString text = withTilde(path, homeFolder);
  if (text.size() <= maxLength) {
    return text;
  }
  const QString fileName = text.mid(text.lastIndexOf(kSlash) + 1);
  // The volume part is empty on this platform; only "~" stands before the
  // ellipsis of a path under the home folder.
  const QString head =
      text.startsWith(QLatin1Char('~')) ? QStringLiteral("~/...") : QStringLiteral("/...");
  const qsizetype room = maxLength - head.size();
  for (qsizetype slash = text.indexOf(kSlash, 1); slash >= 0;
       slash = text.indexOf(kSlash, slash + 1)) {
    if (text.size() - slash <= room) {
      return head + text.mid(slash);
    }
  }
  return fileName;
}

QString settingsFilePath(const QString &programPath, const QProcessEnvironment &environment) {
  const QString chosen = environment.value(QStringLiteral("ZAVEVUVE_SETTINGS"));
  if (!chosen.isEmpty()) {
    return chosen;
  }
  QString folder = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
  if (folder.isEmpty() || QDir::isRelativePath(folder)) {
    QString home = environment.value(QStringLiteral("HOME"));
    if (home.isEmpty()) {
      home = QDir::homePath();
    }
    folder = home + QStringLiteral("/.config");
  }
  QString name = QFileInfo(programPath).fileName();
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot > 0) {
    name.truncate(dot);
  }
  return folder + kSlash + name + QStringLiteral(".ini");
}
