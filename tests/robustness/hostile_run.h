// Running hostile tables and inputs in the robustness tests: a loaded
// table whose every message is recorded and checked against the catalogue,
// the four ways of calling with chosen piece and output area sizes, output
// buffers guarded by a tail of marker bytes, and a watch on standard output
// and standard error, which the engine must never write to.
// Entry points: HostileTable, runWay(), runAllWays(), StandardStreamsWatch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velora.h"

namespace vel::test {

struct Reported {
  int number;
  std::string text; // formatted with its argument
};

// The messages reported to the recording error callback since the last
// clearReported(); a number outside the catalogue fails the test at once.
const std::vector<Reported> &reported();
std::vector<int> reportedNumbers();
int countReported(int number);
void clearReported();

struct CompileErrorSeen {
  std::string text;
  int32_t line;
  int32_t column;
};

// A table loaded from text with the compile-error callback, with the
// recording error callback installed; unloaded at the end of its life.
class HostileTable {
public:
  explicit HostileTable(const std::string &text);
  ~HostileTable();
  HostileTable(const HostileTable &) = delete;
  HostileTable &operator=(const HostileTable &) = delete;

  TableHandle handle() const { return handle_; }
  operator TableHandle() const { return handle_; }
  int32_t loadResult() const { return loadResult_; }
  const std::vector<CompileErrorSeen> &compileErrors() const { return compileErrors_; }

private:
  TableHandle handle_ = nullptr;
  int32_t loadResult_ = 0;
  std::vector<CompileErrorSeen> compileErrors_;
};

enum class Way { OneShot, PushBuffers, Pull, PushCallback };
const char *wayName(Way way);
inline constexpr Way kAllWays[] = {Way::OneShot, Way::PushBuffers, Way::Pull, Way::PushCallback};

struct WayRun {
  int32_t result = 0; // the last call's result
  bool succeeded = false;
  std::string output;
  std::vector<Reported> messages;
};

// One whole run on the reinitialised handle. `piece` sizes the input pieces
// (pushed, or placed by the input filter), `area` the output buffers (the
// one-shot way gets `area` bytes as it is). Output written past the length
// a call was given, a length outside its buffer, or a run that never ends
// fails the test.
WayRun runWay(TableHandle handle, const std::string &input, Way way, int32_t piece = 1024,
              int32_t area = 1 << 20);

// The output of every way for the same input; the test fails where a way
// fails or gives other bytes than the one-shot way.
std::string runAllWays(TableHandle handle, const std::string &input, int32_t piece = 1024,
                       int32_t area = 1024);

// Sends the process's standard output and standard error to files while it
// lives, so that a test can see whether anything was written to them.
class StandardStreamsWatch {
public:
  StandardStreamsWatch();
  ~StandardStreamsWatch();
  StandardStreamsWatch(const StandardStreamsWatch &) = delete;
  StandardStreamsWatch &operator=(const StandardStreamsWatch &) = delete;
  // What was written to either stream so far.
  std::string written();

private:
  int saved_[2] = {-1, -1};
  int files_[2] = {-1, -1};
};

} // namespace vel::test
