/*
 * Sorts the names the lint finds in a table text into two sets, one for stores and one for
 * switches, and answers from them by lookup.
 */
#include "session/table_names.h"

#include "name_lists.h"

TableNames TableNames::fromTableText(const QByteArray &tableText) {
  const lint::NameLists lists =
      lint::nameLists(std::string_view(tableText.constData(), std::size_t(tableText.size())));
  TableNames names;
  for (const std::string &name : lists.stores) {
    names.addStore(QString::fromStdString(name));
  }
  for (const std::string &name : lists.switches) {
    names.addSwitch(QString::fromStdString(name));
  }
  return names;
}

std::optional<WatchKind> TableNames::kindOf(const QString &name) const {
  const bool store = hasStore(name);
  // Equal answers mean the name is in both sets or in neither, so its kind stays open.
  if (store == hasSwitch(name)) {
    return std::nullopt;
  }
  return store ? WatchKind::Store : WatchKind::Switch;
}

QStringList TableNames::storeNames() const {
  QStringList names(stores_.begin(), stores_.end());
  // A QSet has no fixed order, so only the sort makes the list come out the same each time.
  names.sort();
  return names;
}

QStringList TableNames::switchNames() const {
  QStringList names(switches_.begin(), switches_.end());
  names.sort();
  return names;
}
