// The compile driver: one whole compilation of a table into an engine
// state (the working one), from a table file or from a text in memory.
// Entry point: compileTable().
#pragma once

#include "table/engine_state.h"

namespace vel {

// Where the table comes from: a file name, or a NUL-terminated text that
// the compiler may write into (push-backs do).
struct TableSource {
  const char *fileName = nullptr;
  char *text = nullptr;
};

// Compiles the table into `s`: table code, line table, name lists,
// predefinedStoreKind, options, define table, change list, group index and
// windowMinimum. Sets fatalError when the table has errors; aborts (message
// 36) when the code room cannot be had.
void compileTable(EngineState &s, const TableSource &source);

} // namespace vel
