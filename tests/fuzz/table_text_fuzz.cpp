// Fuzz target: a table text through VelLoadTableFromBufferWithErrorCallback
// and, when it loads, a short input through VelProcessBuffer, twice. The
// load must end in one of its results with the handle to match, report
// only known compile errors, and the two runs must agree, since each call
// starts the run afresh. The output buffer is one of a few sizes, so that
// too small a buffer (message 83) is met as well.
//
// Data: table text, a NUL, four control bytes, the input (fuzz_support.h).
#include "call_ways.h"

using namespace velfuzz;

namespace {

int32_t outputCapacity(uint8_t flags) {
  static const int32_t kCapacities[] = {1 << 16, 1, 64, 4096};
  return kCapacities[(flags >> 2) & 3];
}

void expectSameRun(const Outcome &first, const Outcome &second) {
  if (first.stopped || second.stopped)
    return;
  require(first.result == second.result, "two VelProcessBuffer calls differ in result");
  require(first.output == second.output, "two VelProcessBuffer calls differ in output");
  require(first.messages == second.messages, "two VelProcessBuffer calls differ in messages",
          describe(first.messages) + " / " + describe(second.messages));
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
  const int32_t capacity = outputCapacity(c.flags);
  const Outcome first = runOneShot(handle, c.input, capacity);
  const Outcome second = runOneShot(handle, c.input, capacity);
  expectSameRun(first, second);
  require(VelUnloadTable(handle) == 0, "VelUnloadTable");
  return 0;
}
