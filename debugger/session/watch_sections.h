// The watch window's sections after its switches, while a run stands
// still: the table's groups by name with their numbers, the active ones
// in the order the engine tries them; the call chain of defines; and, with
// Watch All, every store and switch the table names, each value that
// changed since the previous stop marked with a leading "* ". The watch
// text before them stays as it is, so its line numbers (and Delete Watch)
// are untouched.
//
// Entry points: watchSectionsText; changedLines and callChainTarget read
// the text back (the watch window colours the marked lines, and a double
// click on a call chain line goes to that table line).
#pragma once

#include "session/stop_summary.h"
#include "session/value_changes.h"
#include "session/watch_queries.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The sections' text, lines ending in "\r\n", beginning with an empty line.
// `queries` is null when no run is in progress: `changes` then starts
// afresh and only Watch All's heading shows, saying when it fills.
QString watchSectionsText(const StopSummary &stop, WatchQueries *queries, bool watchAll,
                          ValueChanges &changes);

// The lines (from 0) of a watch text that are marked as changed.
std::vector<int> changedLines(const QStringList &lines);
// The table line a call chain line (from 0) of a watch text stands for.
std::optional<int> callChainTarget(const QStringList &lines, int line);
