// profilePathFor: where a table keeps its breakpoints and watches.
#pragma once

#include <QString>

// The profile beside the table: the table's file name up to its first ".",
// plus ".vdp", in the table's folder (greek.lex.vlt gives greek.vdp). A
// file name without a "." or beginning with one keeps the whole name and
// gets ".vdp" appended. An empty table path (a new table) has no profile:
// the result is empty.
QString profilePathFor(const QString &tablePath);
