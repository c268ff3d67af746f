// A run stopped from a debug callback and continued by the next processing
// call loses nothing: the output the stopped call had produced comes with
// the next call, and the replacement of the stopped match (or the rest of
// the replacement stopped on a further line) runs first in it, without its
// callback being called again. At the stop the queries show the state
// before what is still to run. Every way of calling, output areas of 1, 7
// and 65,536 bytes, the fast ways on and off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "executor/plain_run.h"
#include "run_support.h"
#include "test_support.h"

namespace vel::test {
namespace {

// The input: a long stretch no change begins with (more than the back
// buffer holds, so that output has reached the host's area before the
// stop), then four matches.
const std::string kInput = std::string(30000, 'b') + "aaaa";
const std::string kWholeOutput = std::string(30000, 'b') + "xxxx";

struct StopCase {
  const char *name;
  const char *table;
  bool fromLine;            // stopped by the line callback, else by the match callback
  const char *storeAtStop;  // n as the queries show it right after the stop
  std::string outputAtStop; // what VelProcessFile has written when stopped
};

void PrintTo(const StopCase &c, std::ostream *os) { *os << c.name; }

// The second match is stopped before its replacement runs; the second
// visit to line 2 stops the replacement after incr(n), before its 'x'.
const StopCase kStops[] = {
    {"match callback", "'a' > incr(n) 'x'\n", false, "1", std::string(30000, 'b') + "x"},
    {"line callback", "'a' > incr(n)\n  'x'\n", true, "2", std::string(30000, 'b') + "x"},
};

// The debug callbacks of this thread: they count their calls, and the one
// chosen returns 0 at its second call.
struct Stopper {
  bool fromLine = false;
  int matchCalls = 0;
  int lineCalls = 0;
  int stops = 0;
  std::string storeAtStop;
  std::string outputAtStop; // the last bytes of the output held back
};
thread_local Stopper stopper;

std::string storeN() {
  char buffer[64] = {};
  VelQueryStore(nullptr, "n", buffer, sizeof buffer);
  return buffer;
}

int32_t stopOnce(bool thisOne, int calls) {
  if (!thisOne || calls != 2)
    return 1;
  ++stopper.stops;
  return 0;
}

int32_t onMatch(TableHandle, int32_t) { return stopOnce(!stopper.fromLine, ++stopper.matchCalls); }

int32_t onLine(TableHandle, int32_t line) {
  return line == 2 ? stopOnce(stopper.fromLine, ++stopper.lineCalls) : 1;
}

// Notes what the queries show after a call that returned -1.
void noteStop(int32_t result, int &failures) {
  if (result >= 0)
    return;
  ++failures;
  stopper.storeAtStop = storeN();
  char held[5] = {};
  VelQueryOutput(nullptr, held, 4);
  stopper.outputAtStop = held;
}

constexpr int kMostFailures = 3; // one stop expected; more is a fault

std::string pullAll(TableHandle h, int32_t area) {
  setFilterInput(kInput, 1024);
  EXPECT_EQ(VelSetUpInputFilter(h, giveFilterInput, 0), 0);
  std::string out;
  std::vector<char> buffer(static_cast<size_t>(area));
  for (int failures = 0; failures < kMostFailures;) {
    int32_t length = area;
    const int32_t result = VelGetBuffer(h, buffer.data(), &length);
    noteStop(result, failures);
    if (result < 0) {
      EXPECT_EQ(length, area) << "a stopped call leaves the output length as it was";
      continue;
    }
    out.append(buffer.data(), static_cast<size_t>(length));
    if (result == 1)
      return out;
  }
  return "<failed>";
}

// Pieces of 1024 bytes, the last one flagged; a stopped call has taken its
// piece, so the next call gives the next one (or none, once all is given).
std::string pushAll(TableHandle h, int32_t area) {
  std::string out;
  std::vector<char> buffer(static_cast<size_t>(area));
  size_t offset = 0;
  for (int failures = 0; failures < kMostFailures;) {
    const size_t n = std::min<size_t>(kInput.size() - offset, 1024);
    int32_t length = area;
    const bool last = offset + n == kInput.size();
    const int32_t result =
        VelMultiProcessBuffer(h, n ? kInput.data() + offset : nullptr, static_cast<int32_t>(n),
                              last, buffer.data(), &length);
    offset += n;
    noteStop(result, failures);
    if (result < 0) {
      EXPECT_EQ(length, area);
      continue;
    }
    out.append(buffer.data(), static_cast<size_t>(length));
    if (result == 1)
      return out;
  }
  return "<failed>";
}

thread_local std::string *filtered = nullptr;
int32_t collect(char *bytes, int32_t length, int32_t *) {
  filtered->append(bytes, static_cast<size_t>(length));
  return 0;
}

std::string putAll(TableHandle h) {
  std::string out;
  filtered = &out;
  EXPECT_EQ(VelSetUpOutputFilter(h, collect, 0), 0);
  int failures = 0;
  for (size_t offset = 0; offset < kInput.size(); offset += 1024) {
    const size_t n = std::min<size_t>(kInput.size() - offset, 1024);
    noteStop(VelPutBuffer(h, kInput.data() + offset, static_cast<int32_t>(n), 0), failures);
  }
  for (int32_t result = -1; result < 0 && failures < kMostFailures;) {
    result = VelFlush(h);
    noteStop(result, failures);
  }
  filtered = nullptr;
  return failures < kMostFailures ? out : "<failed>";
}

class StoppedRun : public ::testing::TestWithParam<StopCase> {
protected:
  void SetUp() override {
    stopper = Stopper{};
    stopper.fromLine = GetParam().fromLine;
    ASSERT_EQ(VelSetDebugCallbacks(table_, onMatch, onLine), 0);
  }
  void TearDown() override { setPlainRunsForTesting(true); }

  // Checks the end of a continued run: the whole output, one stop, the
  // queries at the stop, every match called back once and the store as
  // after four replacements.
  void expectWholeRun(const std::string &output) {
    EXPECT_EQ(output.size(), kWholeOutput.size());
    EXPECT_TRUE(output == kWholeOutput) << "ends with " << output.substr(output.size() - 8);
    EXPECT_EQ(stopper.stops, 1);
    EXPECT_EQ(stopper.storeAtStop, GetParam().storeAtStop);
    EXPECT_EQ(stopper.outputAtStop, "bbbx"); // the first replacement's, not the second's
    EXPECT_EQ(stopper.matchCalls, 4);
    EXPECT_EQ(storeN(), "4");
  }
  void restart(bool fast) {
    setPlainRunsForTesting(fast);
    ASSERT_EQ(VelReinitializeTable(table_), 0);
    stopper.matchCalls = stopper.lineCalls = stopper.stops = 0;
    stopper.storeAtStop.clear();
    stopper.outputAtStop.clear();
  }

  LoadedTable table_{GetParam().table};
};

TEST_P(StoppedRun, ContinuesLosslesslyWithEveryWayOfCallingAndAreaSize) {
  for (bool fast : {true, false}) {
    for (int32_t area : {1, 7, 65536}) {
      SCOPED_TRACE(std::string(fast ? "fast" : "slow") + " ways, area " + std::to_string(area));
      {
        SCOPED_TRACE("VelGetBuffer");
        restart(fast);
        expectWholeRun(pullAll(table_, area));
      }
      {
        SCOPED_TRACE("VelMultiProcessBuffer");
        restart(fast);
        expectWholeRun(pushAll(table_, area));
      }
    }
    SCOPED_TRACE("VelPutBuffer");
    restart(fast);
    expectWholeRun(putAll(table_));
  }
}

// One buffer starts afresh at every call: a stopped call leaves the output
// length as it was and the next call gives the whole output.
TEST_P(StoppedRun, OneBufferStopsAndTheNextCallRunsWhole) {
  std::vector<char> buffer(65536);
  int32_t length = static_cast<int32_t>(buffer.size());
  EXPECT_EQ(VelProcessBuffer(table_, kInput.data(), static_cast<int32_t>(kInput.size()),
                             buffer.data(), &length),
            -1);
  EXPECT_EQ(length, 65536);
  EXPECT_EQ(storeN(), GetParam().storeAtStop);
  EXPECT_EQ(VelProcessBuffer(table_, kInput.data(), static_cast<int32_t>(kInput.size()),
                             buffer.data(), &length),
            0);
  EXPECT_TRUE(std::string(buffer.data(), static_cast<size_t>(length)) == kWholeOutput);
}

// VelProcessFile is one call: stopped, it fails, and its output file holds
// all the output made before the stop.
TEST_P(StoppedRun, AFileRunStoppedKeepsAllOutputMadeBeforeTheStop) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("velora_stopped_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string in = (folder / "in.txt").string();
  const std::string out = (folder / "out.txt").string();
  std::ofstream(in, std::ios::binary) << kInput;
  MessageBoxRecorder boxes;
  EXPECT_EQ(VelProcessFile(table_, in.c_str(), out.c_str(), 0), -1);
  std::stringstream written;
  written << std::ifstream(out, std::ios::binary).rdbuf();
  EXPECT_EQ(written.str().size(), GetParam().outputAtStop.size());
  EXPECT_TRUE(written.str() == GetParam().outputAtStop);
  fs::remove_all(folder);
}

// Stopped at each table line that execution reaches in turn (the begin
// section's lines, a define entered with do and its further line, a match),
// the continued run gives the output of a run never stopped.
TEST(StoppedRunAnywhere, ContinuesAtEveryLineOfTheBeginSectionAndADefine) {
  LoadedTable table("begin > 'p'\n  'q' do(d)\n'a' > 'x'\ndefine(d) > 'r'\n  's' dup\n");
  static int calls;
  static int stopAt;
  static const std::string input = "aba";
  const auto count = [](TableHandle, int32_t) -> int32_t { return ++calls == stopAt ? 0 : 1; };
  ASSERT_EQ(VelSetDebugCallbacks(table, count, count), 0);
  for (stopAt = 1; stopAt <= 6; ++stopAt) {
    SCOPED_TRACE("stopped at callback " + std::to_string(stopAt));
    calls = 0;
    ASSERT_EQ(VelReinitializeTable(table), 0);
    setFilterInput(input, 1024);
    ASSERT_EQ(VelSetUpInputFilter(table, giveFilterInput, 0), 0);
    std::string out;
    char buffer[3];
    int32_t result = 0;
    for (int tries = 0; tries < 20 && result != 1; ++tries) {
      int32_t length = sizeof buffer;
      result = VelGetBuffer(table, buffer, &length);
      if (result >= 0)
        out.append(buffer, static_cast<size_t>(length));
    }
    EXPECT_EQ(out, "pqrsxbx");
    EXPECT_GE(calls, stopAt);
  }
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppedRun, ::testing::ValuesIn(kStops));

} // namespace
} // namespace vel::test
