// Reading and writing whole files in the debugger's tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray fileText(const QString &path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

inline void writeText(const QString &path, const QByteArray &text) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(text);
}
