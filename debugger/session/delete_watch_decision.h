// Delete Watch: which watched name the caret's line of the watch window
// removes, and when the command is enabled.
#pragma once

#include <QString>

// What Delete Watch does with the caret's line of the watch window.
struct DeleteWatchDecision {
  enum class Action {
    Refuse,       // show `message` (error sound, caption "Velora Debugger")
    RemoveStore,  // remove `name` from the watched stores, then the line
    RemoveSwitch, // remove `name` from the watched switches, then the line
    Nothing,      // the line is no store's or switch's line
  };
  Action action = Action::Nothing;
  QString name;
  QString message;
};
// `lineText` is the caret's line without its line end, `line` its number
// (counted from 0), `storeCount` the number of watched stores.
DeleteWatchDecision decideDeleteWatch(const QString &lineText, int line, int storeCount);
// Delete Watch is enabled (in the active watch window) while the caret's
// line is the line of a watched store or switch.
bool deleteWatchEnabled(int caretLine, int storeCount, int switchCount);
