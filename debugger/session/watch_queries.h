// The engine's answers the watch text shows while a run stands still.
#pragma once

#include "velora.h"

#include <QString>
#include <cstdint>
#include <optional>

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
  // Stores are answered whole rather than cut (up to 16 MiB), for a
  // breakpoint's condition to compare.
  void answerWholeStores() { wholeStores_ = true; }

private:
  TableHandle handle_;
  const TableNames *names_;
  bool textMode_;
  bool wholeStores_ = false;
};
