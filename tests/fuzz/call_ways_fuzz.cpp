// Fuzz target, differential: one text table and one input run through all
// four ways of calling the engine (one shot, push with buffers, pull, push
// with callback), with piece and buffer sizes drawn from the fuzz data.
// The handle is reinitialised before each way. Every way must give the
// same output bytes and the same messages, and all must succeed or all
// fail; a run stopped by the work budget is not compared. The push with
// buffers runs once more with the match loop's fast ways off (plain groups
// and runs of unmatched cells), which must change nothing either. With the
// nested flag, the callbacks of every way make calls from inside on the
// table being run and on a second table (nested_calls.h), which must not
// change the outcome of any way.
//
// Data: table text, a NUL, four control bytes, the input (fuzz_support.h).
#include "call_ways.h"
#include "executor/executor.h"
#include "executor/plain_run.h"

using namespace velfuzz;

namespace {

// Large enough for every output the budget lets a table make from a short
// input; a larger output (message 83) leaves the one-shot way out.
constexpr int32_t kOneShotCapacity = 1 << 20;

// Messages that name the call that reports them; every way has its own.
bool isCallMessage(int number) {
  return (number >= 80 && number <= 113) || number == 133 || number == 137;
}

std::vector<Message> engineMessages(const Outcome &o) {
  std::vector<Message> kept;
  for (const Message &m : o.messages)
    if (!isCallMessage(m.number))
      kept.push_back(m);
  return kept;
}

void expectSame(const char *way, const Outcome &reference, const Outcome &other) {
  const std::string ways = std::string("push with buffers and ") + way;
  require(reference.succeeded == other.succeeded, "ways differ in success", ways);
  require(engineMessages(reference) == engineMessages(other), "ways differ in messages",
          ways + ": " + describe(reference.messages) + " / " + describe(other.messages));
  if (reference.succeeded)
    require(reference.output == other.output, "ways differ in output", ways);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  installHooks();
  const FuzzCase c = splitCase(data, size);
  TableHandle handle = nullptr;
  const int32_t loaded =
      VelLoadTableFromBufferWithErrorCallback(c.table.c_str(), &handle, checkCompileError);
  checkLoad(loaded, handle);
  if (!handle)
    return 0;
  require(VelSetErrorCallBack(handle, recordMessage) == 0, "VelSetErrorCallBack");
  if (c.flags & kFlagUtf8)
    require(VelSetUTF8Encoding(handle, 1) == 0, "VelSetUTF8Encoding");
  if (c.flags & kFlagNested) {
    require(VelSetDebugCallbacks(handle, NestedCalls::onMatch, nullptr) == 0,
            "VelSetDebugCallbacks");
    NestedCalls::start(handle, c.seed);
  }

  Outcome ways[4];
  bool ran[4] = {};
  for (int way = 0; way < 4; ++way) {
    if (VelReinitializeTable(handle) != 0)
      break;
    Sizes sizes(c.seed + static_cast<uint32_t>(way));
    if (way == 0 && !c.input.empty())
      ways[0] = runOneShot(handle, c.input, kOneShotCapacity);
    else if (way == 1)
      ways[1] = runPushBuffers(handle, c.input, sizes);
    else if (way == 2)
      ways[2] = runPull(handle, c.input, sizes, c.flags & kFlagEndWithMinus);
    else if (way == 3)
      ways[3] = runPushCallback(handle, c.input, sizes);
    else
      continue;
    ran[way] = true;
    if (ways[way].stopped) {
      NestedCalls::stop();
      VelUnloadTable(handle);
      return 0;
    }
  }
  Outcome slow;
  bool ranSlow = false;
  if (ran[1] && VelReinitializeTable(handle) == 0) {
    vel::setPlainRunsForTesting(false);
    vel::setUnmatchedRunsForTesting(false);
    slow = runPushBuffers(handle, c.input, Sizes(c.seed + 1));
    vel::setPlainRunsForTesting(true);
    vel::setUnmatchedRunsForTesting(true);
    ranSlow = !slow.stopped;
  }
  // A one-shot output larger than its buffer is refused, not compared.
  if (ran[0] && !ways[0].succeeded && !ways[0].messages.empty() &&
      ways[0].messages.back().number == 83)
    ran[0] = false;

  static const char *const kNames[] = {"one shot", "", "pull", "push with callback"};
  if (ran[1])
    for (int way : {0, 2, 3})
      if (ran[way])
        expectSame(kNames[way], ways[1], ways[way]);
  if (ranSlow)
    expectSame("the same with the fast ways off", ways[1], slow);
  NestedCalls::stop();
  require(VelUnloadTable(handle) == 0, "VelUnloadTable");
  return 0;
}
