/*
 * Drives loaded tables through the different ways of calling and hands the result back as a plain
 * string or an ObservedRun, so that tests can compare runs by value. runTable picks the way and
 * passes the work to viaMulti, viaGet or viaPut; pullObserved and pullFollowed run their own pull
 * loops with recorders attached. The callbacks reach their data through file-level variables,
 * which therefore have to be set before a run starts. The record of messages is kept per thread,
 * while the state of the recorders is shared by the whole process, so one observed run at a time
 * is the rule.
 */
#include "run_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "table/report.h"
#include "test_support.h"

namespace vel::test {
namespace {

thread_local std::vector<Report> recorded;

intptr_t recordReport(uint16_t message, uint16_t, intptr_t argument, int32_t *) {
  recorded.push_back({message, formatMessage(message, argument)});
  return 0;
}

thread_local std::string *collected = nullptr;

int32_t collectOutput(char *buffer, int32_t length, int32_t *) {
  collected->append(buffer, static_cast<size_t>(length));
  return 0;
}

constexpr int kCallLimit = 1000000; // a run that never ends fails the test

// The loop counter is shared with the inner draining loop, so kCallLimit bounds both together. The
// length goes in as the room available and comes back as the bytes written, which is why it is set
// again before each call.
std::string viaMulti(TableHandle h, const std::string &input, int32_t piece, int32_t area) {
  std::string out;
  std::vector<char> buffer(static_cast<size_t>(area));
  size_t offset = 0;
  for (int calls = 0; calls < kCallLimit; ++calls) {
    const size_t n = std::min(input.size() - offset, static_cast<size_t>(piece));
    // The flag goes with the piece that reaches the end, not with an extra empty call: 5 bytes in
    // pieces of 2 give 2, 2 and 1, the third flagged. Empty input gives one flagged piece of 0
    // bytes at once.
    const bool last = offset + n == input.size();
    int32_t length = area;
    const int32_t result = VelMultiProcessBuffer(h, input.data() + offset, static_cast<int32_t>(n),
                                                 last, buffer.data(), &length);
    if (result < 0)
      return "<failed>";
    out.append(buffer.data(), static_cast<size_t>(length));
    offset += n;
    if (result == 1)
      return out;
    if (result == 2) { // the rest of the output, with no more input
      // The result is not updated in here, so the loop ends by returning or by using up the call
      // limit, which then ends the outer loop too.
      while (result == 2 && calls++ < kCallLimit) {
        length = area;
        const int32_t more = VelMultiProcessBuffer(h, nullptr, 0, 1, buffer.data(), &length);
        if (more < 0)
          return "<failed>";
        out.append(buffer.data(), static_cast<size_t>(length));
        if (more == 1)
          return out;
      }
    }
  }
  return "<never ended>";
}

std::string viaGet(TableHandle h, const std::string &input, int32_t piece, int32_t area) {
  setFilterInput(input, piece);
  if (VelSetUpInputFilter(h, giveFilterInput, 0) != 0)
    return "<failed>";
  std::string out;
  std::vector<char> buffer(static_cast<size_t>(area));
  for (int calls = 0; calls < kCallLimit; ++calls) {
    int32_t length = area;
    const int32_t result = VelGetBuffer(h, buffer.data(), &length);
    if (result < 0)
      return "<failed>";
    out.append(buffer.data(), static_cast<size_t>(length));
    if (result == 1)
      return out;
  }
  return "<never ended>";
}

// Output arrives through collectOutput, not through a buffer of the caller, so no area size plays
// a part. Empty input skips the loop and leaves the whole run to VelFlush, after which the string
// is complete.
std::string viaPut(TableHandle h, const std::string &input, int32_t piece) {
  std::string out;
  collected = &out;
  if (VelSetUpOutputFilter(h, collectOutput, 0) != 0)
    return "<failed>";
  for (size_t offset = 0; offset < input.size(); offset += static_cast<size_t>(piece)) {
    const size_t n = std::min(input.size() - offset, static_cast<size_t>(piece));
    if (VelPutBuffer(h, input.data() + offset, static_cast<int32_t>(n), 0) != 0)
      return "<failed>";
  }
  if (VelFlush(h) != 0)
    return "<failed>";
  collected = nullptr;
  return out;
}

} // namespace

LoadedTable::LoadedTable(const std::string &text) {
  const int32_t result = VelLoadTableFromBuffer(text.c_str(), &handle_);
  // An EXPECT, since the fatal ASSERT macros cannot be used in a constructor. The object is
  // therefore built even when loading fails, and a test that goes on should check handle() first.
  EXPECT_GE(result, 0) << "table did not load:\n" << text;
}

LoadedTable::~LoadedTable() {
  if (handle_)
    VelUnloadTable(handle_);
}

// The record belongs to the thread, not to the handle: calling this for a second table also drops
// what the first one reported.
void recordReports(TableHandle handle) {
  recorded.clear();
  VelSetErrorCallBack(handle, recordReport);
}

const std::vector<Report> &reports() { return recorded; }

std::vector<int> reportNumbers() {
  std::vector<int> numbers;
  for (const Report &r : recorded)
    numbers.push_back(r.number);
  return numbers;
}

const char *callWayName(CallWay way) {
  switch (way) {
  case CallWay::ProcessBuffer:
    return "VelProcessBuffer";
  case CallWay::MultiProcessBuffer:
    return "VelMultiProcessBuffer";
  case CallWay::GetBuffer:
    return "VelGetBuffer";
  case CallWay::PutBuffer:
    return "VelPutBuffer";
  }
  // Reached only by a value outside the enumeration. Leaving out a default case lets compilers
  // that check switches point at a new CallWay without a name.
  return "?";
}

std::string runTable(TableHandle handle, const std::string &input, CallWay way, int32_t piece,
                     int32_t area) {
  if (way == CallWay::ProcessBuffer) {
    if (input.empty())
      return ""; // one buffer needs input
    // There is no second call to fetch more, so a small area is raised: the default 1024 becomes
    // 65536, while 100000 stays as it is.
    std::vector<char> buffer(std::max<size_t>(static_cast<size_t>(area), 65536));
    int32_t length = static_cast<int32_t>(buffer.size());
    if (VelProcessBuffer(handle, input.data(), static_cast<int32_t>(input.size()), buffer.data(),
                         &length) != 0)
      return "<failed>";
    return std::string(buffer.data(), static_cast<size_t>(length));
  }
  // Clears what an earlier run left in the handle, so that the ways can be tried one after another
  // on one table. The one-buffer way has returned before this.
  if (VelReinitializeTable(handle) != 0)
    return "<failed>";
  switch (way) {
  case CallWay::MultiProcessBuffer:
    return viaMulti(handle, input, piece, area);
  case CallWay::GetBuffer:
    return viaGet(handle, input, piece, area);
  default:
    return viaPut(handle, input, piece);
  }
}

std::string processOnce(TableHandle handle, const std::string &input) {
  return runTable(handle, input, CallWay::ProcessBuffer);
}

void PrintTo(const TableCase &c, std::ostream *os) { *os << c.name; }

namespace {

ObservedRun *recording = nullptr;
const std::string *pulledInput = nullptr;
size_t pulledSoFar = 0;

// How many bytes the matched text and the input ahead make, which tells
// where the window ends: the query's terminator is the last zero byte of
// a buffer filled with ones (the text may hold zero bytes of its own).
size_t inputQueryLength(TableHandle handle) {
  char whole[4097];
  std::memset(whole, 1, sizeof whole);
  VelQueryInput(handle, whole, sizeof whole - 1);
  // With "ab" to show, the buffer reads 'a', 'b', 0, 1, 1 and so on, and the last zero is at index
  // 2, the length. Searching from the front would stop early at a zero byte inside the text. The
  // last of the 4097 bytes lies beyond the size passed.
  return std::string_view(whole, sizeof whole).find_last_of('\0');
}

int32_t recordProgress(TableHandle handle, int32_t line) {
  char ahead[41] = {};
  char held[41] = {};
  VelQueryInput(handle, ahead, 40);
  VelQueryOutput(handle, held, 40);
  if (recording)
    recording->progress.push_back(std::to_string(line) + "|" + ahead + "|" + held + "|" +
                                  std::to_string(inputQueryLength(handle)));
  return 1;
}

// Hands out the input in order, as much as fits: 10 bytes asked for 4 at a time give 4, 4, 2 and
// then 0.
int32_t placePulledInput(char *buffer, int32_t size, int32_t *) {
  const size_t n = std::min(pulledInput->size() - pulledSoFar, static_cast<size_t>(size));
  std::copy_n(pulledInput->data() + pulledSoFar, n, buffer);
  pulledSoFar += n;
  return static_cast<int32_t>(n);
}

} // namespace

// Takes over the one shared target, so a second recorder living at the same time would redirect
// the first. `into` must outlive the recorder.
ProgressRecorder::ProgressRecorder(TableHandle handle, int32_t interval, ObservedRun &into)
    : handle_(handle) {
  recording = &into;
  EXPECT_EQ(VelSetProgressCallback(handle, recordProgress, interval), 0);
}

ProgressRecorder::~ProgressRecorder() {
  // The callback is removed while the handle is still loaded, so a recorder has to be declared
  // after its LoadedTable, as locals are destroyed in reverse order.
  VelSetProgressCallback(handle_, nullptr, 0);
  recording = nullptr;
}

ObservedRun pullObserved(const std::string &table, const std::string &input, int32_t area,
                         int32_t interval) {
  ObservedRun seen;
  LoadedTable loaded(table);
  ProgressRecorder recorder(loaded, interval, seen);
  pulledInput = &input;
  pulledSoFar = 0;
  EXPECT_EQ(VelSetUpInputFilter(loaded, placePulledInput, 0), 0);
  std::vector<char> out(static_cast<size_t>(area));
  // Pulls until a call returns something other than 0. The output of the final call is kept, but a
  // failed call ends the loop without adding a piece.
  for (int32_t result = 0; result == 0;) {
    int32_t length = area;
    result = VelGetBuffer(loaded, out.data(), &length);
    EXPECT_GE(result, 0);
    if (result < 0)
      break;
    seen.pieces.emplace_back(out.data(), static_cast<size_t>(length));
  }
  return seen;
}

namespace {

const Following *following = nullptr;
ObservedRun *followedInto = nullptr;
int32_t callbackCount = 0;

// The stores, switch and groups the comparison tables name; unknown names
// are answered as such, the same on every way.
const char *const kQueriedStores[] = {"t", "kept", "n", "text", "lines", "held", "v", "letter"};

// What the queries answer inside a callback. The output held back costs
// the whole back buffer to query, so it is asked at the first callbacks
// and then at every 61st.
std::string queriesSeen(TableHandle handle, int32_t count) {
  char buffer[41] = {};
  std::string seen = "|in " + std::to_string(VelQueryInput(handle, buffer, 40)) + " " + buffer;
  // recordCallback calls here only up to the 200th callback and then at multiples of 7, so the two
  // conditions combine: after 122 and 183 the output is next asked for at 427, which is 7 times
  // 61.
  if (count <= 100 || count % 61 == 0)
    seen += "|out " + std::to_string(VelQueryOutput(handle, buffer, 40)) + " " + buffer;
  for (const char *store : kQueriedStores) {
    const int32_t length = VelQueryStore(handle, store, buffer, sizeof buffer);
    seen += std::string("|") + store + " " + std::to_string(length) + " " + buffer;
  }
  seen += "|switch " + std::to_string(VelQuerySwitch(handle, "on"));
  seen +=
      "|groups " + std::to_string(VelGetActiveGroups(handle, buffer, sizeof buffer)) + " " + buffer;
  seen +=
      "|store " + std::to_string(VelGetActiveStore(handle, buffer, sizeof buffer)) + " " + buffer;
  return seen;
}

// Runs another table from inside a callback, which must leave the run
// of this one as it was.
std::string nestedRun() {
  LoadedTable other("'a' > 'bb'\n");
  const std::string input = "cat";
  char out[64];
  int32_t length = sizeof out;
  const int32_t result = VelProcessBuffer(other, input.data(), 3, out, &length);
  // On success "cat" becomes "cbbt", giving "|nested 0 cbbt". After a failure the length may still
  // be the 64 passed in, so it is taken as 0 rather than copying bytes that were not written.
  return "|nested " + std::to_string(result) + " " +
         std::string(out, static_cast<size_t>(result == 0 ? length : 0));
}

int32_t recordCallback(char kind, TableHandle handle, int32_t line) {
  // Counts match and line callbacks together from 1, which is why 0 in stopAt or nestAt matches
  // none. The count keeps rising when a stopped run goes on, so a stop happens once.
  const int32_t count = ++callbackCount;
  std::string seen = kind + std::to_string(line);
  if (count <= 200 || count % 7 == 0)
    seen += queriesSeen(handle, count);
  if (count == following->nestAt)
    seen += nestedRun();
  followedInto->debug.push_back(seen);
  return count == following->stopAt ? 0 : 1;
}

int32_t recordMatch(TableHandle handle, int32_t line) { return recordCallback('M', handle, line); }
int32_t recordLine(TableHandle handle, int32_t line) { return recordCallback('L', handle, line); }

} // namespace

// Keeps pointers to `asked` and `into`, so both must outlive the recorder. The count starts again
// here, which makes stopAt and nestAt relative to this recorder.
DebugRecorder::DebugRecorder(TableHandle handle, const Following &asked, ObservedRun &into)
    : handle_(handle) {
  following = &asked;
  followedInto = &into;
  callbackCount = 0;
  EXPECT_EQ(VelSetDebugCallbacks(handle, asked.match ? recordMatch : nullptr,
                                 asked.line ? recordLine : nullptr),
            0);
}

DebugRecorder::~DebugRecorder() {
  VelSetDebugCallbacks(handle_, nullptr, nullptr);
  following = nullptr;
  followedInto = nullptr;
}

ObservedRun pullFollowed(const std::string &table, const std::string &input, int32_t area,
                         int32_t interval, const Following &asked) {
  ObservedRun seen;
  LoadedTable loaded(table);
  ProgressRecorder progress(loaded, interval, seen);
  DebugRecorder debug(loaded, asked, seen);
  pulledInput = &input;
  pulledSoFar = 0;
  EXPECT_EQ(VelSetUpInputFilter(loaded, placePulledInput, 0), 0);
  std::vector<char> out(static_cast<size_t>(area));
  // Unlike pullObserved, a negative result does not end the loop: the next call continues the
  // stopped run. The call limit is what ends a run that keeps failing.
  for (int32_t result = 0, calls = 0; result != 1 && calls < kCallLimit; ++calls) {
    int32_t length = area;
    result = VelGetBuffer(loaded, out.data(), &length);
    seen.pieces.push_back(result < 0 ? "<stopped>"
                                     : std::string(out.data(), static_cast<size_t>(length)));
  }
  return seen;
}

} // namespace vel::test
