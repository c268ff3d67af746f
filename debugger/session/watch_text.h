// The watch window's content: the watch text built from the watched names
// and the engine's answers (session/watch_queries.h), the line numbers of
// its parts, and the watched names kept in the per-table profile.
//
// Entry points: watchText (what the watch view shows), readWatches and
// writeWatches.
#pragma once

#include "session/watch_kind.h"
#include "session/watch_queries.h"

#include <QString>
#include <QStringList>

class IniFile;

// A value as the watches show it between its quotes: a backslash, a
// double quote and the control characters written as escapes (\\, \",
// \n, \r, \t, others \xHH or \uHHHH), so that a value never spills over
// lines.
QString escapedValue(const QString &value);
// What a name the table does not have shows in place of its value.
QString notInTableText();

// The watch text, lines ending in "\r\n". `queries` is null when no run is
// in progress; each value then says so.
QString watchText(const QStringList &stores, const QStringList &switches, WatchQueries *queries);

// The line (counted from 0) of each part of the watch text, for
// `storeCount` watched stores.
constexpr int activeGroupsLine() { return 1; }
constexpr int activeStoreLine() { return 4; }
constexpr int firstStoreLine() { return 7; }
constexpr int switchesHeadingLine(int storeCount) { return storeCount + 8; }
constexpr int firstSwitchLine(int storeCount) { return storeCount + 9; }

// Adds a name to a watch list unless the list holds it already (exact
// comparison); true when added.
bool addWatchedName(QStringList &list, const QString &name);
// Removes a name from a watch list; true when it was there.
bool removeWatchedName(QStringList &list, const QString &name);

// Adds the profile's watched switches, then its stores, to the lists
// (which are not emptied first).
void readWatches(const IniFile &profile, QStringList &stores, QStringList &switches);
// Writes the watched stores, then the switches, and deletes the keys left
// from a longer list; false when the profile could not be written.
bool writeWatches(IniFile &profile, const QStringList &stores, const QStringList &switches);
