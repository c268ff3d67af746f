// Fuzz target: byte-form tables (table code one byte per code word, first
// byte 0x80 or above) with an input, pulled through VelGetBuffer with
// output buffers of drawn sizes while the input filter hands the input on
// in drawn pieces. Arbitrary command words and parameters reach the
// executor this way. The run is then repeated with one large buffer: the
// output bytes and messages must not depend on the buffer sizes.
//
// Data: table bytes, a NUL, four control bytes, the input (fuzz_support.h);
// the first table byte is raised to 0x80 or above (0xEF, the start of a
// byte order mark, becomes 0xF0).
#include "call_ways.h"

using namespace velfuzz;

namespace {

std::string byteFormTable(std::string table) {
  if (table.empty())
    table = "\xFE";
  table[0] = static_cast<char>(static_cast<uint8_t>(table[0]) | 0x80);
  if (static_cast<uint8_t>(table[0]) == 0xEF)
    table[0] = static_cast<char>(0xF0);
  return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  installHooks();
  // Random code loops more often than not; its inputs are short, so a
  // smaller budget loses nothing and keeps the runs many.
  Budget::calls = 16;
  const FuzzCase c = splitCase(data, size);
  const std::string table = byteFormTable(c.table);
  TableHandle handle = nullptr;
  const int32_t loaded =
      VelLoadTableFromBufferWithErrorCallback(table.c_str(), &handle, checkCompileError);
  checkLoad(loaded, handle);
  if (!handle)
    return 0;
  require(VelSetErrorCallBack(handle, recordMessage) == 0, "VelSetErrorCallBack");
  if (c.flags & kFlagUtf8)
    require(VelSetUTF8Encoding(handle, 1) == 0, "VelSetUTF8Encoding");
  const bool endWithMinus = c.flags & kFlagEndWithMinus;
  const Outcome drawn = runPull(handle, c.input, Sizes(c.seed), endWithMinus);
  if (VelReinitializeTable(handle) == 0) {
    const Outcome large = runPull(handle, c.input, Sizes(c.seed), endWithMinus, 1 << 16);
    if (!drawn.stopped && !large.stopped) {
      require(drawn.succeeded == large.succeeded, "buffer sizes change the result");
      require(drawn.messages == large.messages, "buffer sizes change the messages",
              describe(drawn.messages) + " / " + describe(large.messages));
      require(!drawn.succeeded || drawn.output == large.output, "buffer sizes change the output");
    }
  }
  require(VelUnloadTable(handle) == 0, "VelUnloadTable");
  return 0;
}
