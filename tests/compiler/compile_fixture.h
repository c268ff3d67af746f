// Loading tables for the compiler tests: compile errors recorded through the
// compile-error callback, message boxes recorded, and the disassembly of
// what was loaded.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "interface/table_handle.h"
#include "table/table_listing.h"
#include "test_support.h"
#include "velora.h"

namespace vel::test {

struct CompileErrorRecord {
  std::string text;
  int32_t line;
  int32_t column;
  bool operator==(const CompileErrorRecord &) const = default;
};

inline void PrintTo(const CompileErrorRecord &r, std::ostream *os) {
  *os << "{\"" << r.text << "\", line " << r.line << ", column " << r.column << "}";
}

// One load of a table text, unloaded when the object goes.
class LoadedTable {
public:
  // Loads `text` with the compile-error callback (errors are recorded) or,
  // with `withCallback` false, without it.
  explicit LoadedTable(const std::string &text, bool withCallback = true);
  ~LoadedTable();
  LoadedTable(const LoadedTable &) = delete;
  LoadedTable &operator=(const LoadedTable &) = delete;

  int32_t result = 0;
  TableHandle handle = nullptr;
  std::vector<CompileErrorRecord> errors;
  MessageBoxRecorder boxes;

  const EngineState &state() const { return handle->state; }
  // The disassembly of the loaded table ("" when it did not load).
  std::string dump() const { return handle ? disassemble(handle->state) : ""; }
  // Only the code lines of the dump, without positions and line numbers.
  std::string code() const;
  // The texts of the message boxes, one after another.
  std::string messages() const { return boxes.allText(); }
};

} // namespace vel::test
