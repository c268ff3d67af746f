/*
 * Keeps the watched stores and switches in two lists and, apart from clearing them, hands the work
 * to free functions along with the list or lists concerned.
 */
#include "session/watch_list.h"

#include "platform/ini_file.h"

bool WatchList::add(const QString &name, WatchKind kind) {
  return addWatchedName(listOf(kind), name);
}

bool WatchList::remove(const QString &name, WatchKind kind) {
  return removeWatchedName(listOf(kind), name);
}

void WatchList::clear() {
  stores_.clear();
  switches_.clear();
}

void WatchList::read(const IniFile &profile) { readWatches(profile, stores_, switches_); }

bool WatchList::write(IniFile &profile) const { return writeWatches(profile, stores_, switches_); }

QString WatchList::text(WatchQueries *queries) const {
  return watchText(stores_, switches_, queries);
}

DeleteWatchDecision WatchList::deleteDecision(const QString &lineText, int line) const {
  // The size is read at each call, so the decision follows every name added or removed since the
  // last one.
  return decideDeleteWatch(lineText, line, int(stores_.size()));
}

bool WatchList::deleteEnabled(int line) const {
  return deleteWatchEnabled(line, int(stores_.size()), int(switches_.size()));
}
