// Running table texts end to end in the executor tests: loading, the four
// ways of calling (one buffer, pushed buffers, the pull loop, the push loop
// with an output filter) with chosen piece and output area sizes, and
// recording the messages a run reports.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "velora.h"

namespace vel::test {

// A table, an input and the output it must give: one case of a table of
// cases, shown by its name when a parameterised test fails.
struct TableCase {
  const char *name;
  const char *table;
  std::string input;
  std::string output;
};
void PrintTo(const TableCase &c, std::ostream *os);

// A loaded table, unloaded at the end of its life. Fails the test when the
// text does not load.
class LoadedTable {
public:
  explicit LoadedTable(const std::string &text);
  ~LoadedTable();
  LoadedTable(const LoadedTable &) = delete;
  LoadedTable &operator=(const LoadedTable &) = delete;
  TableHandle handle() const { return handle_; }
  operator TableHandle() const { return handle_; }

private:
  TableHandle handle_ = nullptr;
};

// Messages reported through a handle's error callback, in order.
struct Report {
  int number;
  std::string text; // the message formatted with its argument
};

// Installs the recording error callback on `handle` and clears the record.
void recordReports(TableHandle handle);
const std::vector<Report> &reports();
std::vector<int> reportNumbers();

enum class CallWay { ProcessBuffer, MultiProcessBuffer, GetBuffer, PutBuffer };
const char *callWayName(CallWay way);

// The output of a whole run on a freshly reinitialised handle, or
// "<failed>" when a call returned -1. `piece` is the size of the input
// pieces (pushed, or placed by the input filter), `area` the size of the
// output area (the pull and one-buffer ways; one-buffer uses the larger
// of `area` and 64 KiB since it has no second call).
std::string runTable(TableHandle handle, const std::string &input, CallWay way,
                     int32_t piece = 1024, int32_t area = 1024);

// One-shot VelProcessBuffer with a large output buffer.
std::string processOnce(TableHandle handle, const std::string &input);

// What a host sees of a run: the output of each call, and at every
// progress callback the table line, the input ahead and the output held
// back (up to 40 bytes of each) and how many bytes the matched text and
// the whole input ahead make, as "line|ahead|held|length".
struct ObservedRun {
  std::vector<std::string> pieces;
  std::vector<std::string> progress;
  std::vector<std::string> debug; // see DebugRecorder
};

// Records into `into` what the progress callback of `handle`, set here
// with `interval` (so that the count of work starts afresh), sees while
// the recorder lives.
class ProgressRecorder {
public:
  ProgressRecorder(TableHandle handle, int32_t interval, ObservedRun &into);
  ~ProgressRecorder();
  ProgressRecorder(const ProgressRecorder &) = delete;
  ProgressRecorder &operator=(const ProgressRecorder &) = delete;

private:
  TableHandle handle_;
};

// Loads `table` and pulls the whole of `input` through it (an input
// filter placing as much as it is asked for, VelGetBuffer with an area of
// `area` bytes), observing the progress callback every `interval` units.
ObservedRun pullObserved(const std::string &table, const std::string &input, int32_t area,
                         int32_t interval);

// What the debug callbacks of a run are asked to do: which are set, the
// callback (counted from 1, match and line callbacks together) that
// returns 0, and the one that runs another table from inside the callback.
struct Following {
  bool match = true;
  bool line = true;
  int32_t stopAt = 0; // 0: none stops the run
  int32_t nestAt = 0; // 0: none calls into another table
};

// Records what the debug callbacks of `handle` see while the recorder
// lives: each callback as "M" or "L" and its table line, and at many of
// them what the query calls answer inside it (the input, the output held
// back, stores, a switch, the active groups and store). Into
// `into.debug`.
class DebugRecorder {
public:
  DebugRecorder(TableHandle handle, const Following &following, ObservedRun &into);
  ~DebugRecorder();
  DebugRecorder(const DebugRecorder &) = delete;
  DebugRecorder &operator=(const DebugRecorder &) = delete;

private:
  TableHandle handle_;
};

// pullObserved() with the debug callbacks of `following` recorded too. A
// call that returns -1 (a callback stopped the run) adds the piece
// "<stopped>", and the pull goes on: the run continues where it stood.
ObservedRun pullFollowed(const std::string &table, const std::string &input, int32_t area,
                         int32_t interval, const Following &following);

} // namespace vel::test
