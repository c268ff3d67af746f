/*
 * Runs a loaded table over an input in four ways of calling the library, and gathers the output
 * bytes, the result and the reported messages of each run in a WayRun. runWay resets the records
 * and the table and hands over to one helper per way; runAllWays holds the other three ways
 * against the one-shot output. The callbacks leave what they see in thread-local variables, so a
 * run and the reading of its records belong on one thread. A separate watch diverts standard
 * output and standard error into temporary files to show what was written there.
 */
#include "hostile_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "table/report.h"
#include "test_support.h"

namespace vel::test {
namespace {

// Holds the messages since the last clearReported, which runWay calls first and the HostileTable
// constructor calls last.
thread_local std::vector<Reported> recorded;

intptr_t recordReport(uint16_t number, uint16_t extra, intptr_t argument, int32_t *data) {
  EXPECT_LT(number, kMessageCount) << "a message outside the catalogue";
  EXPECT_EQ(extra, 0);
  EXPECT_NE(data, nullptr);
  // EXPECT_LT does not end the function, so this return keeps a number outside the catalogue from
  // reaching formatMessage.
  if (number >= kMessageCount)
    return 0;
  recorded.push_back({number, formatMessage(number, argument)});
  return 0;
}

// Set just while a HostileTable constructor loads its table; at other times compile errors are
// checked but not kept.
thread_local std::vector<CompileErrorSeen> *compileErrorsSeen = nullptr;

bool isCompileErrorText(const std::string &text) {
  // Each entry of the .def file expands to its text, so a message added there is known here at
  // once.
  static const char *const kTexts[] = {
#define VEL_COMPILE_ERROR(id, text) text,
#include "compiler/compile_errors.def"
#undef VEL_COMPILE_ERROR
  };
  return std::find(std::begin(kTexts), std::end(kTexts), text) != std::end(kTexts);
}

// A null text fails the check and is recorded as an empty string, so the error still counts in the
// list.
int32_t recordCompileError(const char *text, int32_t line, int32_t column, const char *) {
  EXPECT_TRUE(text && isCompileErrorText(text)) << "a compile error of no known text";
  if (compileErrorsSeen)
    compileErrorsSeen->push_back({text ? text : "", line, column});
  return 0;
}

// An output buffer of `capacity` bytes followed by marker bytes that no
// call may touch.
class GuardedBuffer {
public:
  explicit GuardedBuffer(int32_t capacity)
      : capacity_(capacity), bytes_(static_cast<size_t>(capacity) + kGuard, kMarker) {}
  char *data() { return bytes_.data(); }
  int32_t capacity() const { return capacity_; }
  // Looks at the 64 bytes after the capacity: with a capacity of 1 these are bytes 1 to 64 of the
  // vector.
  bool guardIntact() const {
    return std::all_of(bytes_.begin() + capacity_, bytes_.end(),
                       [](char c) { return c == kMarker; });
  }

private:
  static constexpr size_t kGuard = 64;
  static constexpr char kMarker = '\x5A';
  int32_t capacity_;
  std::vector<char> bytes_;
};

// Checks one call's output length and the guard, then keeps the bytes.
void takeOutput(WayRun &run, GuardedBuffer &buffer, int32_t length, const char *call) {
  EXPECT_TRUE(buffer.guardIntact()) << call << " wrote past the length it was given";
  EXPECT_GE(length, 0) << call;
  EXPECT_LE(length, buffer.capacity()) << call;
  // The checks above do not stop the function, so the range is tested again before the buffer is
  // read with this length.
  if (length > 0 && length <= buffer.capacity())
    run.output.append(buffer.data(), static_cast<size_t>(length));
}

constexpr int kCallLimit = 2000000; // a run that never ends fails the test

// Points at the output of the current run during runPushCallback and is null otherwise.
thread_local std::string *collected = nullptr;

int32_t collectOutput(char *buffer, int32_t length, int32_t *) {
  EXPECT_GT(length, 0);
  EXPECT_LE(length, 1024);
  if (collected)
    collected->append(buffer, static_cast<size_t>(length));
  return 0;
}

// length goes in as the room available and comes back as the bytes written. There is one call, so
// the whole output has to fit in area.
void runOneShot(TableHandle h, const std::string &input, int32_t area, WayRun &run) {
  GuardedBuffer buffer(area);
  int32_t length = area;
  run.result =
      VelProcessBuffer(h, input.data(), static_cast<int32_t>(input.size()), buffer.data(), &length);
  if (run.result == 0)
    takeOutput(run, buffer, length, "VelProcessBuffer");
  run.succeeded = run.result == 0;
}

// Five bytes in pieces of 2 go in as 2, 2 and 1, with last set on the third call. After that n is
// 0 and last stays true, so further calls just drain the output until the result is 1. A call that
// does not fail counts as having taken its whole piece, even when output is still waiting.
void runPushBuffers(TableHandle h, const std::string &input, int32_t piece, int32_t area,
                    WayRun &run) {
  size_t offset = 0;
  for (int calls = 0; calls < kCallLimit; ++calls) {
    const size_t n = std::min(input.size() - offset, static_cast<size_t>(piece));
    const bool last = offset + n == input.size();
    GuardedBuffer buffer(area);
    int32_t length = area;
    run.result = VelMultiProcessBuffer(h, n ? input.data() + offset : nullptr,
                                       static_cast<int32_t>(n), last, buffer.data(), &length);
    if (run.result < 0)
      return;
    takeOutput(run, buffer, length, "VelMultiProcessBuffer");
    offset += n;
    if (run.result == 1) {
      run.succeeded = true;
      return;
    }
  }
  ADD_FAILURE() << "VelMultiProcessBuffer never completed";
}

// The input is put in place before the filter is set up, so giveFilterInput has it from its first
// call.
void runPull(TableHandle h, const std::string &input, int32_t piece, int32_t area, WayRun &run) {
  setFilterInput(input, piece);
  run.result = VelSetUpInputFilter(h, giveFilterInput, 0);
  if (run.result != 0)
    return;
  for (int calls = 0; calls < kCallLimit; ++calls) {
    GuardedBuffer buffer(area);
    int32_t length = area;
    run.result = VelGetBuffer(h, buffer.data(), &length);
    if (run.result < 0)
      return;
    takeOutput(run, buffer, length, "VelGetBuffer");
    // 0 means that more output follows, so the buffer must be full; the last call, with 1, may
    // fill it partly. Ten bytes with an area of 4 come as 4, 4 and 2.
    if (run.result == 0) {
      EXPECT_EQ(length, area) << "VelGetBuffer gave 0 without filling the buffer";
    }
    if (run.result == 1) {
      run.succeeded = true;
      return;
    }
  }
  ADD_FAILURE() << "VelGetBuffer never completed";
}

// There is no area here, since the library hands its own buffer to collectOutput. An empty input
// skips the loop and goes straight to VelFlush.
void runPushCallback(TableHandle h, const std::string &input, int32_t piece, WayRun &run) {
  collected = &run.output;
  run.result = VelSetUpOutputFilter(h, collectOutput, 0);
  for (size_t offset = 0; run.result == 0 && offset < input.size();
       offset += static_cast<size_t>(piece)) {
    const size_t n = std::min(input.size() - offset, static_cast<size_t>(piece));
    run.result = VelPutBuffer(h, input.data() + offset, static_cast<int32_t>(n), 0);
  }
  // After a failed put the flush is skipped, so run.result keeps the value of the call that
  // failed.
  if (run.result == 0)
    run.result = VelFlush(h);
  run.succeeded = run.result == 0;
  collected = nullptr;
}

} // namespace

// Refers to the live list, which the next run or load on this thread empties; WayRun::messages is
// a copy that stays.
const std::vector<Reported> &reported() { return recorded; }

std::vector<int> reportedNumbers() {
  std::vector<int> numbers;
  for (const Reported &r : recorded)
    numbers.push_back(r.number);
  return numbers;
}

int countReported(int number) {
  return static_cast<int>(std::count_if(recorded.begin(), recorded.end(),
                                        [&](const Reported &r) { return r.number == number; }));
}

void clearReported() { recorded.clear(); }

// The report callback is set after the load, so the load's own messages go to the box recorder.
// compileErrorsSeen points into this object just for the load call.
HostileTable::HostileTable(const std::string &text) {
  MessageBoxRecorder loadWarnings; // the load's own boxes stay off standard error
  compileErrorsSeen = &compileErrors_;
  loadResult_ = VelLoadTableFromBufferWithErrorCallback(text.c_str(), &handle_, recordCompileError);
  compileErrorsSeen = nullptr;
  if (handle_)
    VelSetErrorCallBack(handle_, recordReport);
  clearReported();
}

// EXPECT and not ASSERT, because the ASSERT macros cannot be used in a destructor.
HostileTable::~HostileTable() {
  if (handle_) {
    EXPECT_EQ(VelUnloadTable(handle_), 0);
  }
}

const char *wayName(Way way) {
  switch (way) {
  case Way::OneShot:
    return "one shot";
  case Way::PushBuffers:
    return "push with buffers";
  case Way::Pull:
    return "pull";
  case Way::PushCallback:
    return "push with callback";
  }
  return "?";
}

WayRun runWay(TableHandle handle, const std::string &input, Way way, int32_t piece, int32_t area) {
  WayRun run;
  clearReported();
  // VelProcessBuffer reinitialises the table itself; the other ways would go on from the state the
  // last run left.
  if (way != Way::OneShot && VelReinitializeTable(handle) != 0) {
    ADD_FAILURE() << "VelReinitializeTable failed";
    return run;
  }
  switch (way) {
  case Way::OneShot:
    runOneShot(handle, input, area, run);
    break;
  case Way::PushBuffers:
    runPushBuffers(handle, input, piece, area, run);
    break;
  case Way::Pull:
    runPull(handle, input, piece, area, run);
    break;
  case Way::PushCallback:
    runPushCallback(handle, input, piece, run);
    break;
  }
  run.messages = recorded;
  return run;
}

std::string runAllWays(TableHandle handle, const std::string &input, int32_t piece, int32_t area) {
  // 1 << 22 is 4194304 bytes: the reference needs room for the whole output at once, while area,
  // which may be 1, limits the two ways that take buffers piece by piece.
  const WayRun reference = runWay(handle, input, Way::OneShot, piece, 1 << 22);
  EXPECT_TRUE(reference.succeeded) << "one shot";
  for (Way way : {Way::PushBuffers, Way::Pull, Way::PushCallback}) {
    const WayRun other = runWay(handle, input, way, piece, area);
    EXPECT_TRUE(other.succeeded) << wayName(way);
    // EXPECT_TRUE with the sizes, as EXPECT_EQ would print both outputs in full, which can be long
    // and binary.
    EXPECT_TRUE(other.output == reference.output)
        << wayName(way) << " gives other bytes than one shot (" << other.output.size() << " and "
        << reference.output.size() << " bytes)";
  }
  return reference.output;
}

// Flushing first sends text that is already buffered to the real streams. Index 0 stands for
// descriptor 1 and index 1 for descriptor 2.
StandardStreamsWatch::StandardStreamsWatch() {
  std::fflush(stdout);
  std::fflush(stderr);
  for (int stream = 0; stream < 2; ++stream) {
    char name[] = "/tmp/velora-streams-XXXXXX";
    files_[stream] = mkstemp(name);
    // The file lives on through its open descriptor and vanishes when that is closed, so nothing
    // is left behind in /tmp.
    unlink(name);
    saved_[stream] = dup(stream + 1);
    dup2(files_[stream], stream + 1);
  }
}

// The flush comes before the streams are restored, so buffered text still goes to the files and
// not to the real output.
StandardStreamsWatch::~StandardStreamsWatch() {
  std::fflush(stdout);
  std::fflush(stderr);
  for (int stream = 0; stream < 2; ++stream) {
    dup2(saved_[stream], stream + 1);
    close(saved_[stream]);
    close(files_[stream]);
  }
}

std::string StandardStreamsWatch::written() {
  std::fflush(stdout);
  std::fflush(stderr);
  std::string all;
  for (int file : files_) {
    char chunk[4096];
    for (off_t at = 0;;) {
      // pread leaves the file offset alone. The stream shares that offset through dup2, so moving
      // it would make later output land in the wrong place.
      const ssize_t n = pread(file, chunk, sizeof chunk, at);
      if (n <= 0)
        break;
      all.append(chunk, static_cast<size_t>(n));
      at += n;
    }
  }
  return all;
}

} // namespace vel::test
