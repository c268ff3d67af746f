#pragma once
#include <QProcessEnvironment>
#include <QString>
inline QString abbreviatePath(const QString &path, int, const QString &) { return path; }
inline QString settingsFilePath(const QString &, const QProcessEnvironment &e) {
  return e.value(QStringLiteral("ZAVEVUVE_SETTINGS"));
}
