// ValueChanges: which values of the watch window changed since the
// previous stop. The values of each stop are kept; at a new stop those
// become the ones compared with. A refresh at the same stop (a watch added,
// Watch All switched on) compares with the same stop as before. At a run's
// first stop the values are compared with those every run starts with: an
// empty store and a switch that is off.
#pragma once

#include <QHash>
#include <QString>

class ValueChanges {
public:
  // The values shown at stop `stopNumber` (counted from 1 in a run), by a
  // key that tells stores and switches apart.
  void record(int stopNumber, const QHash<QString, QString> &values);
  bool changed(const QString &key, const QString &startValue) const;
  // The run is over: the next run starts afresh.
  void reset();

private:
  int stop_ = 0;
  QHash<QString, QString> previous_;
  QHash<QString, QString> current_;
};
