// The recent-file list: the last four tables opened or saved, kept in the
// settings file under "Recent File List" (File1 newest) though no menu
// shows it.
#pragma once

#include <QStringList>

class IniFile;

QStringList readRecentFiles(const IniFile &settings);
void writeRecentFiles(IniFile &settings, const QStringList &files);
// Puts `path` first, without duplicates, keeping at most four entries.
void addRecentFile(QStringList &files, const QString &path);
