// PickWatchName: the store or switch name at the table window's selection,
// for the watch window and QuickWatch.
//
// Entry points: pickWatchName over a line's text (the decision), and over
// a QTextCursor with optional reporting (what the table window calls).
#pragma once

#include "session/watch_kind.h"

#include <QString>

class MessagePort;
class QTextCursor;
class QWidget;

enum class PickProblem {
  None,           // found
  AreaTooLarge,   // the selection holds more than 132 characters
  LineUnreadable, // the selection starts on an empty line
  NoName,         // no name of a store or switch at that place
};

struct WatchNamePick {
  PickProblem problem = PickProblem::NoName;
  QString name;
  WatchKind kind = WatchKind::Store;
  bool found() const { return problem == PickProblem::None; }
};

// `line` is the text of the line holding the selection start (without its
// line end), `column` the selection start in it (from 0), `selectedText`
// the selection (empty for a bare caret). The keyword before the nearest
// "(" on the left decides the kind: if( ifn( set( clear( give a switch;
// do( define( group( use( give nothing; any other, a store.
WatchNamePick pickWatchName(const QString &line, int column, const QString &selectedText);

// The same for an editor's cursor. When `report` is set and nothing is
// found, the problem's message is shown with the error beep and icon, the
// caption "Velora Debugger", owned by `owner` (the table window).
WatchNamePick pickWatchName(const QTextCursor &cursor, bool report, MessagePort &messages,
                            QWidget *owner);

// The message of a problem; empty for PickProblem::None.
QString pickProblemText(PickProblem problem);
