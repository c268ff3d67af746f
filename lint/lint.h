// Table lint: warnings about change tables that load but probably do not do
// what their author meant, and hints after compile errors whose cause is
// plain. Entry points: lintTable(), hintForCompileError().
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lint {

struct Warning {
  int line = 0;   // counted from 1
  int column = 0; // counted from 1
  std::string text;
};

// The warnings of a table given as its source text, ordered by line and
// column. A byte-form table (compiled code) gets none.
std::vector<Warning> lintTable(std::string_view tableText);

// A hint to show after the compile error `message` that the engine
// reported at `line` (from 1) and `column` (from 0) of the table, or an
// empty text when there is none. It reads the whole table: for many
// errors of one table, CompileErrorHints reads it once.
std::string hintForCompileError(std::string_view tableText, int line, int column,
                                std::string_view message);

} // namespace lint
