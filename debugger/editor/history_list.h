// HistoryList: the search or replace history: at most ten texts, most
// recent first, without duplicates (texts compare exactly, case included),
// kept in a settings section under "History0", "History1", ...
#pragma once

#include <QStringList>

class IniFile;
class QComboBox;

class HistoryList {
public:
  static constexpr int capacity = 10;

  // An empty text changes nothing; a known one moves to the front; a new
  // one goes to the front, the last text dropping out when the list is full.
  void add(const QString &text);
  const QStringList &texts() const { return texts_; }

  // Reads History0, History1, ... until a key is missing or empty.
  void load(const IniFile &ini, const QString &section);
  // Writes each text under its index; keys beyond the count stay.
  void save(IniFile &ini, const QString &section) const;

  // The combo box's entries become the list, showing `current`.
  void fill(QComboBox &box, const QString &current) const;

private:
  QStringList texts_;
};
