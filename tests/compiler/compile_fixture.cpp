/*
 * Aims a thread-local pointer at the object's own error list just for the length of one load,
 * since the callback is handed no object to write to, and cuts the disassembly down to bare code
 * lines.
 */
#include "compile_fixture.h"

#include <sstream>

namespace vel::test {
namespace {

thread_local std::vector<CompileErrorRecord> *recording = nullptr;

int32_t recordError(const char *message, int32_t line, int32_t column, const char *again) {
  if (recording)
    recording->push_back({message ? message : "", line, column});
  (void)again;
  return 0;
}

} // namespace

LoadedTable::LoadedTable(const std::string &text, bool withCallback) {
  recording = &errors;
  result = withCallback
               ? VelLoadTableFromBufferWithErrorCallback(text.c_str(), &handle, recordError)
               : VelLoadTableFromBuffer(text.c_str(), &handle);
  recording = nullptr;
}

LoadedTable::~LoadedTable() {
  if (handle)
    VelUnloadTable(handle);
}

std::string LoadedTable::code() const {
  std::istringstream in(dump());
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.rfind("group ", 0) == 0 || line.empty() || line[0] != '@')
      continue;
    // Cuts behind the first ": ", which ends the position and line number: "@4 L2: group(main)"
    // becomes "group(main)".
    const size_t colon = line.find(": ");
    out += line.substr(colon + 2) + "\n";
  }
  return out;
}

} // namespace vel::test
