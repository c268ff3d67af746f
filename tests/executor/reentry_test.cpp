// Calls made from inside callbacks. A handle that a call is working on
// refuses every call but the queries (message 141) and the call in
// progress goes on unharmed; a call on another handle works from inside
// any callback and gives the bytes it gives outside; a pointer that is not
// a loaded table is refused (message 142) without being read.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>
#include <utility>

#include "run_support.h"
#include "test_support.h"

namespace vel::test {
namespace {

// What the callbacks below do from inside the run, set by each test.
thread_local std::function<void()> inside;
thread_local int insideCalls = 0;
thread_local std::string delivered;

void callInside() {
  if (inside) {
    ++insideCalls;
    inside();
  }
}

int32_t matchCallbackThatCalls(TableHandle, int32_t) {
  callInside();
  return 1;
}

int32_t inputFilterThatCalls(char *buffer, int32_t size, int32_t *data) {
  callInside();
  return giveFilterInput(buffer, size, data);
}

int32_t outputFilterThatCalls(char *buffer, int32_t length, int32_t *) {
  delivered.append(buffer, static_cast<size_t>(length));
  callInside();
  return 0;
}

int32_t collectOnly(char *buffer, int32_t length, int32_t *) {
  delivered.append(buffer, static_cast<size_t>(length));
  return 0;
}

const char *const kTable = "'a' > 'bb'\n'q' > 'Q' 'Q'\nnl > nl '|'\n";

std::string textOf(size_t bytes) {
  std::string text;
  for (int i = 0; text.size() < bytes; ++i)
    text += "line " + std::to_string(i) + ": a quick brown fox, and a queue of quails.\n";
  text.resize(bytes);
  return text;
}

enum class Callback { MatchCallback, InputFilter, OutputFilter };

struct CallbackCase {
  const char *name;
  Callback callback;
};
void PrintTo(const CallbackCase &c, std::ostream *os) { *os << c.name; }

const CallbackCase kCallbacks[] = {{"match callback", Callback::MatchCallback},
                                   {"input filter", Callback::InputFilter},
                                   {"output filter", Callback::OutputFilter}};

// Runs `input` through `handle` with `inside` called from the chosen
// callback: the pull way (VelGetBuffer in 1000-byte buffers) for the match
// callback and the input filter, the push way (VelPutBuffer in pieces of
// 3000 bytes, then VelFlush) for the output filter. The output, or
// "<failed>" when an outer call did not succeed.
std::string runCallingFrom(TableHandle handle, Callback callback, const std::string &input) {
  EXPECT_EQ(VelReinitializeTable(handle), 0);
  EXPECT_EQ(
      VelSetDebugCallbacks(
          handle, callback == Callback::MatchCallback ? matchCallbackThatCalls : nullptr, nullptr),
      0);
  delivered.clear();
  insideCalls = 0;
  if (callback == Callback::OutputFilter) {
    EXPECT_EQ(VelSetUpOutputFilter(handle, outputFilterThatCalls, 0), 0);
    for (size_t at = 0; at < input.size(); at += 3000) {
      const auto piece = static_cast<int32_t>(std::min<size_t>(3000, input.size() - at));
      if (VelPutBuffer(handle, input.data() + at, piece, 0) != 0)
        return "<failed>";
    }
    return VelFlush(handle) == 0 ? delivered : "<failed>";
  }
  setFilterInput(input, 700);
  EXPECT_EQ(
      VelSetUpInputFilter(
          handle, callback == Callback::InputFilter ? inputFilterThatCalls : giveFilterInput, 0),
      0);
  std::string out;
  char buffer[1000];
  for (int calls = 0; calls < 100000; ++calls) {
    int32_t length = sizeof buffer;
    const int32_t result = VelGetBuffer(handle, buffer, &length);
    if (result < 0)
      return "<failed>";
    out.append(buffer, static_cast<size_t>(length));
    if (result == 1)
      return out;
  }
  return "<never ended>";
}

// The calls that a handle in use refuses, each made as a host would.
struct RefusedCall {
  const char *name;
  std::function<int32_t(TableHandle)> call;
};

const RefusedCall kRefusedCalls[] = {
    {"VelUnloadTable", [](TableHandle h) { return VelUnloadTable(h); }},
    {"VelReinitializeTable", [](TableHandle h) { return VelReinitializeTable(h); }},
    {"VelProcessBuffer",
     [](TableHandle h) {
       char out[64];
       int32_t length = sizeof out;
       const int32_t result = VelProcessBuffer(h, "aaa", 3, out, &length);
       EXPECT_EQ(length, static_cast<int32_t>(sizeof out)); // a refused call leaves it
       return result;
     }},
    {"VelMultiProcessBuffer",
     [](TableHandle h) {
       char out[64];
       int32_t length = sizeof out;
       return VelMultiProcessBuffer(h, "aaa", 3, 1, out, &length);
     }},
    {"VelGetBuffer",
     [](TableHandle h) {
       char out[64];
       int32_t length = sizeof out;
       return VelGetBuffer(h, out, &length);
     }},
    {"VelPutBuffer", [](TableHandle h) { return VelPutBuffer(h, "aaa", 3, 1); }},
    {"VelFlush", [](TableHandle h) { return VelFlush(h); }},
    {"VelProcessFile", [](TableHandle h) { return VelProcessFile(h, "in.txt", "out.txt", 0); }},
    {"VelSetUpInputFilter",
     [](TableHandle h) { return VelSetUpInputFilter(h, giveFilterInput, 0); }},
    {"VelSetUpOutputFilter", [](TableHandle h) { return VelSetUpOutputFilter(h, collectOnly, 0); }},
    {"VelSetErrorCallBack", [](TableHandle h) { return VelSetErrorCallBack(h, nullptr); }},
    {"VelSetUTF8Encoding", [](TableHandle h) { return VelSetUTF8Encoding(h, 1); }},
    {"VelSetDebugCallbacks",
     [](TableHandle h) { return VelSetDebugCallbacks(h, nullptr, nullptr); }},
    {"VelSetProgressCallback", [](TableHandle h) { return VelSetProgressCallback(h, nullptr, 0); }},
};

class InUse : public ::testing::TestWithParam<CallbackCase> {};

// Every refused call, made from inside the callback at each of its calls:
// -1 and message 141 each time, nothing else reported, the queries still
// answering for the run, and the whole output as without the calls.
TEST_P(InUse, RefusesEveryCallButTheQueriesAndTheRunGoesOnUnharmed) {
  const CallbackCase &c = GetParam();
  LoadedTable table(kTable);
  const std::string input = textOf(5000);
  const std::string alone = processOnce(table, input);
  recordReports(table);
  for (const RefusedCall &refused : kRefusedCalls) {
    SCOPED_TRACE(refused.name);
    int refusals = 0;
    inside = [&] {
      char before[64];
      char after[64];
      VelQueryInput(table, before, sizeof before - 1);
      EXPECT_EQ(refused.call(table), -1);
      ++refusals;
      VelQueryInput(table, after, sizeof after - 1);
      EXPECT_STREQ(after, before);
    };
    EXPECT_EQ(runCallingFrom(table, c.callback, input), alone);
    inside = nullptr;
    EXPECT_GT(refusals, 0);
    EXPECT_EQ(reportNumbers(), std::vector<int>(static_cast<size_t>(refusals), 141));
    recordReports(table);
  }
}

INSTANTIATE_TEST_SUITE_P(Callbacks, InUse, ::testing::ValuesIn(kCallbacks));

// A handle unloaded from its own match callback or output filter: the
// unload is refused and the host unloads it once the call has returned.
TEST(InUse, UnloadFromInsideIsRefusedAndWorksAfterTheCall) {
  for (const CallbackCase &c : kCallbacks) {
    SCOPED_TRACE(c.name);
    TableHandle handle = nullptr;
    ASSERT_EQ(VelLoadTableFromBuffer(kTable, &handle), 0);
    recordReports(handle);
    const std::string input = textOf(5000);
    const std::string alone = processOnce(handle, input);
    inside = [&] { EXPECT_EQ(VelUnloadTable(handle), -1); };
    EXPECT_EQ(runCallingFrom(handle, c.callback, input), alone);
    inside = nullptr;
    EXPECT_EQ(reportNumbers(), std::vector<int>(static_cast<size_t>(insideCalls), 141));
    EXPECT_EQ(VelUnloadTable(handle), 0);
  }
}

// A run restarted from inside its own output filter: refused, and all of a
// long input is delivered, not just the first block.
TEST(InUse, RestartingFromTheOwnOutputFilterLosesNoOutput) {
  LoadedTable table(kTable);
  const std::string input = textOf(100000);
  const std::string alone = runTable(table, input, CallWay::MultiProcessBuffer);
  ASSERT_GT(alone.size(), 100000u);
  const RefusedCall restarts[] = {kRefusedCalls[1], kRefusedCalls[2]};
  for (const RefusedCall &restart : restarts) {
    SCOPED_TRACE(restart.name);
    recordReports(table);
    inside = [&] { EXPECT_EQ(restart.call(table), -1); };
    ASSERT_EQ(VelSetUpOutputFilter(table, outputFilterThatCalls, 0), 0);
    ASSERT_EQ(VelReinitializeTable(table), 0);
    delivered.clear();
    insideCalls = 0;
    EXPECT_EQ(VelPutBuffer(table, input.data(), static_cast<int32_t>(input.size()), 0), 0);
    EXPECT_EQ(VelFlush(table), 0);
    inside = nullptr;
    EXPECT_EQ(delivered, alone);
    EXPECT_EQ(reportNumbers(), std::vector<int>(static_cast<size_t>(insideCalls), 141));
  }
}

// The ways of running the other table from inside a callback (the pull way
// is left out: the outer run's input filter is in use).
const CallWay kNestedWays[] = {CallWay::ProcessBuffer, CallWay::MultiProcessBuffer,
                               CallWay::PutBuffer};

class AnotherHandle : public ::testing::TestWithParam<CallbackCase> {};

TEST_P(AnotherHandle, RunsFromInsideAsOutsideAndTheOuterRunGoesOn) {
  const CallbackCase &c = GetParam();
  LoadedTable outer(kTable);
  LoadedTable other("'b' > 'c'\n'o' > 'oo'\n");
  const std::string input = textOf(5000);
  const std::string nestedInput = "a bob of boats\nand more";
  const std::string outerAlone = processOnce(outer, input);
  for (const CallWay way : kNestedWays) {
    SCOPED_TRACE(callWayName(way));
    const std::string otherAlone = runTable(other, nestedInput, way, 5, 7);
    recordReports(outer);
    int mismatches = 0;
    inside = [&] {
      char before[64];
      char after[64];
      VelQueryInput(outer, before, sizeof before - 1);
      if (runTable(other, nestedInput, way, 5, 7) != otherAlone)
        ++mismatches;
      VelQueryInput(outer, after, sizeof after - 1);
      EXPECT_STREQ(after, before) << "the queries answer for the outer run again";
    };
    EXPECT_EQ(runCallingFrom(outer, c.callback, input), outerAlone);
    inside = nullptr;
    EXPECT_GT(insideCalls, 0);
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(reports().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Callbacks, AnotherHandle, ::testing::ValuesIn(kCallbacks));

// Pointers that are not loaded tables: one unloaded already (a double
// unload) and one never returned by a load. Each call that takes a handle
// refuses them with message 142; neither is read (the sanitizer build
// would see it).
TEST(NotLoaded, UnloadedAndNeverLoadedPointersAreRefusedUnread) {
  TableHandle unloaded = nullptr;
  ASSERT_EQ(VelLoadTableFromBuffer(kTable, &unloaded), 0);
  ASSERT_EQ(VelUnloadTable(unloaded), 0);
  int notATable = 0;
  const TableHandle neverLoaded = reinterpret_cast<TableHandle>(&notATable);
  for (const TableHandle bogus : {unloaded, neverLoaded}) {
    for (const RefusedCall &refused : kRefusedCalls) {
      SCOPED_TRACE(refused.name);
      MessageBoxRecorder boxes;
      EXPECT_EQ(refused.call(bogus), -1);
      ASSERT_EQ(boxes.boxes().size(), 1u);
      EXPECT_EQ(boxes.boxes()[0].text, "Not a loaded table\n");
    }
  }
  EXPECT_EQ(notATable, 0);
}

// The handle current when a call begins may be unloaded from inside that
// call (here from its error callback, which gets the call's argument error
// before the call has made its own handle current): afterwards nothing is
// current, and a query reads nothing of the freed table.
thread_local TableHandle unloadFromCallback = nullptr;

intptr_t unloadOnReport(uint16_t, uint16_t, intptr_t, int32_t *) {
  if (unloadFromCallback) {
    EXPECT_EQ(VelUnloadTable(std::exchange(unloadFromCallback, nullptr)), 0);
  }
  return 0;
}

TEST(Reentry, TheCurrentHandleUnloadedFromInsideACallIsNotPutBack) {
  LoadedTable other(kTable);
  TableHandle last = nullptr;
  ASSERT_EQ(VelLoadTableFromBuffer("begin > store(s) 'kept' endstore\n", &last), 0);
  ASSERT_EQ(processOnce(last, "x"), "x");
  ASSERT_EQ(VelSetErrorCallBack(last, unloadOnReport), 0);
  char text[16];
  ASSERT_EQ(VelQueryStore(nullptr, "s", text, sizeof text), 4);
  unloadFromCallback = last;
  int32_t length = 16;
  EXPECT_EQ(VelGetBuffer(other, nullptr, &length), -1); // message 101
  EXPECT_EQ(unloadFromCallback, nullptr);
  EXPECT_EQ(VelQueryStore(nullptr, "s", text, sizeof text), 0);
  EXPECT_STREQ(text, "");
}

// A handle in use on one thread is refused on another; a handle unloaded on
// one thread leaves nothing for the queries of a thread that used it last.
TEST(InUse, AcrossThreads) {
  TableHandle handle = nullptr;
  ASSERT_EQ(VelLoadTableFromBuffer("begin > store(s) 'kept' endstore\n'a' > 'b'\n", &handle), 0);
  std::promise<void> inCallback, mayGoOn, queried, unloaded;
  std::string activeStoreAfterUnload;
  std::thread runner([&] {
    inside = [&] {
      inside = nullptr;
      inCallback.set_value();
      mayGoOn.get_future().wait();
    };
    EXPECT_EQ(runCallingFrom(handle, Callback::MatchCallback, "a"), "b");
    char text[16];
    EXPECT_EQ(VelQueryStore(handle, "s", text, sizeof text), 4);
    queried.set_value();
    unloaded.get_future().wait();
    EXPECT_EQ(VelQueryStore(handle, "s", text, sizeof text), 0);
    VelGetActiveStore(handle, text, sizeof text);
    activeStoreAfterUnload = text;
  });
  inCallback.get_future().wait();
  {
    MessageBoxRecorder boxes;
    EXPECT_EQ(VelReinitializeTable(handle), -1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Table is in use by a call in progress\n");
  }
  mayGoOn.set_value();
  queried.get_future().wait();
  EXPECT_EQ(VelUnloadTable(handle), 0);
  unloaded.set_value();
  runner.join();
  EXPECT_EQ(activeStoreAfterUnload, "none");
}

} // namespace
} // namespace vel::test
