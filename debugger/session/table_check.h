// TableCheck: what Check Table finds in a table text without running it:
// the compiler's errors, the engine's own load warnings and the table
// lint's warnings, the texts the velora tool's check gives, in line order.
// A run takes the lint's warnings of the table it loaded from here too.
#pragma once

#include "session/compile_error_list.h"

#include <QByteArray>
#include <QString>
#include <vector>

// One thing a check found. `line` is counted from 1 and `byteColumn` from
// 0 in bytes of the line's file form, as the engine reports compile
// errors; line 0 is a finding about the whole table.
struct TableFinding {
  Severity severity = Severity::Error;
  QString message;
  int line = 0;
  int byteColumn = 0;
};

class TableCheck {
public:
  // Compiles `tableText` (the table window's text in its file form) with
  // the engine and unloads it again, then lints it. The engine's message
  // boxes are kept from the screen meanwhile: what they say is among the
  // findings, except the general "the load failed" and the usage warnings
  // the lint gives with their place. A table with errors is linted too,
  // but the lint's warnings about a line the compiler refused are left
  // out. Findings without a line come first, then the rest by line and
  // column.
  static TableCheck of(const QByteArray &tableText);

  // The lint's warnings of a table text, by line and column.
  static std::vector<TableFinding> lintWarnings(const QByteArray &tableText);

  const std::vector<TableFinding> &findings() const { return findings_; }
  int count(Severity severity) const;
  // The status bar's text: how many errors and warnings the check found.
  QString summary() const;

private:
  std::vector<TableFinding> findings_;
};
