// The watch window's content: the watch text built from the watched names
// and the engine's answers, the line numbers of its parts, the Delete
// Watch decision, and the watched names kept in the per-table profile.
//
// Entry points: watchText (what the watch view shows), WatchQueries and
// EngineWatchQueries (the engine's answers while a run stands still; null
// when no run is in progress), decideDeleteWatch and deleteWatchEnabled,
// readWatches and writeWatches.
#pragma once

#include "session/watch_kind.h"

#include "velora.h"

#include <QString>
#include <QStringList>
#include <optional>

class IniFile;

class TableNames;

// What the watch text shows of the engine while a run stands still.
class WatchQueries {
public:
  virtual ~WatchQueries() = default;
  virtual QString activeGroups() = 0;
  virtual QString activeStore() = 0;
  // Nothing for a name the table has no store of.
  virtual std::optional<QString> storeContents(const QString &name) = 0;
  // Nothing for a name the table has no switch of.
  virtual std::optional<bool> switchIsSet(const QString &name) = 0;
};

// The answers of the engine's query calls, valid only while the engine
// sits in a debug callback. Each answer takes at most 199 bytes; longer
// ones are cut without a mark. Names go to the engine as UTF-8, answers
// come back as UTF-8 when they are valid UTF-8, else one character a byte.
// The engine answers a name it does not know as an empty store or a clear
// switch; `names` (the run's table's) tells those apart from names it
// has, and a store with contents or a set switch is known whatever the
// text says. Without `names` every name counts as known. In text mode the
// engine holds a line end as a carriage return; it shows as a line feed.
class EngineWatchQueries : public WatchQueries {
public:
  static constexpr uint32_t kBufferSize = 200; // with the terminator

  explicit EngineWatchQueries(TableHandle handle, const TableNames *names = nullptr,
                              bool textMode = false)
      : handle_(handle), names_(names), textMode_(textMode) {}
  QString activeGroups() override;
  QString activeStore() override;
  std::optional<QString> storeContents(const QString &name) override;
  std::optional<bool> switchIsSet(const QString &name) override;

private:
  TableHandle handle_;
  const TableNames *names_;
  bool textMode_;
};

// A value as the watches show it between its quotes: a backslash, a
// double quote and the control characters written as escapes (\\, \",
// \n, \r, \t, others \xHH or \uHHHH), so that a value never spills over
// lines.
QString escapedValue(const QString &value);
// What a name the table does not have shows in place of its value.
QString notInTableText();

// The watch text, lines ending in "\r\n". `queries` is null when no run is
// in progress; each value then says so.
QString watchText(const QStringList &stores, const QStringList &switches, WatchQueries *queries);

// The line (counted from 0) of each part of the watch text, for
// `storeCount` watched stores.
constexpr int activeGroupsLine() { return 1; }
constexpr int activeStoreLine() { return 4; }
constexpr int firstStoreLine() { return 7; }
constexpr int switchesHeadingLine(int storeCount) { return storeCount + 8; }
constexpr int firstSwitchLine(int storeCount) { return storeCount + 9; }

// Adds a name to a watch list unless the list holds it already (exact
// comparison); true when added.
bool addWatchedName(QStringList &list, const QString &name);
// Removes a name from a watch list; true when it was there.
bool removeWatchedName(QStringList &list, const QString &name);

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

// Adds the profile's watched switches, then its stores, to the lists
// (which are not emptied first).
void readWatches(const IniFile &profile, QStringList &stores, QStringList &switches);
// Writes the watched stores, then the switches, and deletes the keys left
// from a longer list; false when the profile could not be written.
bool writeWatches(IniFile &profile, const QStringList &stores, const QStringList &switches);
