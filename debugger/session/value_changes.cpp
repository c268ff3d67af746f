/*
 * Holds two snapshots of the values and compares them key by key.
 */
#include "session/value_changes.h"

void ValueChanges::record(int stopNumber, const QHash<QString, QString> &values) {
  if (stopNumber != stop_) {
    // While stop_ is 0 no stop has been recorded: previous_ becomes empty and changed() falls back
    // on startValue.
    previous_ = stop_ == 0 ? QHash<QString, QString>() : current_;
    stop_ = stopNumber;
  }
  current_ = values;
}

bool ValueChanges::changed(const QString &key, const QString &startValue) const {
  return current_.value(key, startValue) != previous_.value(key, startValue);
}

void ValueChanges::reset() {
  stop_ = 0;
  previous_.clear();
  current_.clear();
}
