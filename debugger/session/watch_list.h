// WatchList: the watched store and switch names, each list in the order
// the names were added, with their watch text, their Delete Watch rule and
// their place in the table's profile. The watch window only shows the text.
#pragma once

#include "session/delete_watch_decision.h"
#include "session/watch_kind.h"
#include "session/watch_text.h"

#include <QStringList>

class IniFile;

class WatchList {
public:
  const QStringList &stores() const { return stores_; }
  const QStringList &switches() const { return switches_; }

  // True when added; a name the list holds already is not added again.
  bool add(const QString &name, WatchKind kind);
  // True when the name was there.
  bool remove(const QString &name, WatchKind kind);
  void clear();

  // Adds the profile's watches to those held.
  void read(const IniFile &profile);
  // False when the profile could not be written.
  bool write(IniFile &profile) const;

  // The watch window's text: the engine's answers through `queries`, the
  // idle texts without.
  QString text(WatchQueries *queries) const;

  // Delete Watch on the watch text's line `line` (counted from 0) that
  // reads `lineText`: refused, or the name to remove, or nothing.
  DeleteWatchDecision deleteDecision(const QString &lineText, int line) const;
  bool deleteEnabled(int line) const;

private:
  QStringList &listOf(WatchKind kind) { return kind == WatchKind::Store ? stores_ : switches_; }

  QStringList stores_;
  QStringList switches_;
};
