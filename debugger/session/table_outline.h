// TableOutline: what the watch window tells of a table's shape at a stop,
// read from the table's text: its groups with the numbers the compiler
// gives their names, and its defines with the lines their code spans and
// the lines that call them with do.
//
// Group numbers follow the compiler's name list: a name gets its leading
// decimal value when that lies from 1 to 1000 and is free, otherwise the
// list's counter, which starts at 1000 and goes down past every number
// taken; names are numbered in the order they are first written (group
// headers, use, incl and excl alike).
#pragma once

#include "table_model.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TableOutline {
public:
  struct Group {
    QString name; // empty for group 1 of the changes before the first header
    int number = 0;
  };

  TableOutline() = default;
  // The outline of a table text in its file form; a byte-form table has none.
  static TableOutline fromTableText(const QByteArray &tableText);
  // The same from the text's model, where the caller has read it already.
  static TableOutline fromModel(const QByteArray &tableText, const lint::TableModel &model);

  // The groups that head changes, in table order (group 1 first when
  // changes come before the first header).
  const std::vector<Group> &groups() const { return groups_; }
  // The number of a group name, also of one that heads no change.
  std::optional<int> groupNumber(const QString &name) const;

  // The define whose code holds `line` (from 1), or -1.
  int defineAt(int line) const;
  QString defineName(int define) const;
  // The line of the define's header, where its code begins.
  int defineLine(int define) const;
  // Whether `line` calls the define with do.
  bool callsDefine(int line, int define) const;
  // The text of `line` as the table writes it, without its line end.
  QString lineText(int line) const;

private:
  void numberGroupName(const QString &name);

  std::vector<Group> groups_;
  std::vector<std::pair<QString, int>> groupNumbers_; // every group name, in naming order
  int groupCounter_ = 1000;
  QStringList defineNames_;
  std::vector<int> defineLines_;
  std::vector<int> defineOfLine_;             // by line, from 1
  std::vector<std::vector<int>> callsOfLine_; // the defines each line calls
  QStringList lines_;
};
