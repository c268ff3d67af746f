// EngineCommandRow: one row of the engine's command table as the debugger
// reads it (the keyword, its sides, its compiling form and its name list),
// and engine_command::kRows, every row, read at build time from the copy of
// the engine's table that CMakeLists.txt makes. The other columns of a row
// are not taken.
#pragma once

#include <string_view>

namespace engine_command {
// The words the command table writes in its columns.
inline constexpr unsigned Search = 1, Replace = 2, Begin = 4, Internal = 8, ByteForm = 16;
enum Form { NotKeyword, Plain, Names, Counts, Doublebyte };
enum NameList { NoList, Stores, Switches, Groups, Defines };
} // namespace engine_command

struct EngineCommandRow {
  std::string_view keyword;
  unsigned sides; // engine_command::Search, Replace, Begin, ... bits
  engine_command::Form form;
  engine_command::NameList nameList;
};

namespace engine_command {
inline constexpr EngineCommandRow kRows[] = {
#define VEL_COMMAND(id, value, keyword, sides, form, parameter, nameList, usage)                   \
  {keyword, sides, form, nameList},
#include "resources/engine_commands.def"
#undef VEL_COMMAND
};
} // namespace engine_command
