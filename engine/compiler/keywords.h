// The keyword compiler: turns every token that is not a literal into
// command words and parameter words, and handles begin, use, font and read.
// Entry point: compileToken().
#pragma once

#include <cstdint>
#include <string_view>

#include "compiler/compile_context.h"
#include "instructions/commands.h"

namespace vel {

// A keyword of one side's keyword table: a command of the command table, or
// nl and tab, which stand for the character words 13 and 9.
struct Keyword {
  std::string_view name;
  const CommandInfo *command; // null for nl and tab
  CodeWord characterWord;     // for nl and tab
};

// The keyword `name` (lower case) of a side's table, or null.
const Keyword *findKeyword(Side side, std::string_view name);

// Compiles one token on `side` and returns the line position the compiler
// reached (at least the token's end).
int32_t compileToken(CompileContext &cx, Token token, Side side);

} // namespace vel
