// The watch window's content: the watch text built from the watched names
// and the engine's answers, the line numbers of its parts, the Delete
// Watch decision, and the watched names kept in the per-table profile.
//
// Entry points: watchText (what the watch view shows), WatchQueries and
// EngineWatchQueries (the engine's answers while a run stands still; null
// when no run is in progress), decideDeleteWatch and deleteWatchEnabled,
// readWatches and writeWatches.
#pragma once

#include "watch_kind.h"

#include "velora.h"

#include <QString>
#include <QStringList>

class IniFile;

// What the watch text shows of the engine while a run stands still.
class WatchQueries {
public:
  virtual ~WatchQueries() = default;
  virtual QString activeGroups() = 0;
  virtual QString activeStore() = 0;
  // Empty for a name that is not a store.
  virtual QString storeContents(const QString &name) = 0;
  // False for a name that is not a switch.
  virtual bool switchIsSet(const QString &name) = 0;
};

// The answers of the engine's query calls, valid only while the engine
// sits in a debug callback. Each answer takes at most 199 bytes; longer
// ones are cut without a mark. Names go to the engine as UTF-8, answers
// come back as UTF-8 when they are valid UTF-8, else one character a byte.
class EngineWatchQueries : public WatchQueries {
public:
  static constexpr uint32_t kBufferSize = 200; // with the terminator

  explicit EngineWatchQueries(TableHandle handle) : handle_(handle) {}
  QString activeGroups() override;
  QString activeStore() override;
  QString storeContents(const QString &name) override;
  bool switchIsSet(const QString &name) override;

private:
  TableHandle handle_;
};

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
