// TableNames: the store and switch names a table's text uses, so that the
// watches can tell a name the table has from one it has not (the engine
// answers both with an empty store or a clear switch) and Add Watch can
// take a name's kind from the table.
#pragma once

#include "session/watch_kind.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class TableNames {
public:
  TableNames() = default;
  // The names of a table text in its file form (UTF-8 names).
  static TableNames fromTableText(const QByteArray &tableText);

  bool hasStore(const QString &name) const { return stores_.contains(name); }
  bool hasSwitch(const QString &name) const { return switches_.contains(name); }
  // Store or switch when the table uses the name as just that; nothing
  // when it uses it as neither, or as both.
  std::optional<WatchKind> kindOf(const QString &name) const;

  // Every store and switch name, sorted.
  QStringList storeNames() const;
  QStringList switchNames() const;

  void addStore(const QString &name) { stores_.insert(name); }
  void addSwitch(const QString &name) { switches_.insert(name); }

private:
  QSet<QString> stores_;
  QSet<QString> switches_;
};
