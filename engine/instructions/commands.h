// The command set of compiled table code, derived from commands.def.
// Entry points: commandInfo() for a code word, keywordOfCommand() for the
// name a message shows, parameterWordCount() for walking code.
#pragma once

#include <cstdint>
#include <span>

namespace vel {

using CodeWord = int16_t;

enum class Command : int16_t {
#define VEL_COMMAND(id, value, keyword, sides, form, parameter, nameList, usage) id = (value),
#include "instructions/commands.def"
#undef VEL_COMMAND
};

constexpr CodeWord word(Command c) { return static_cast<CodeWord>(c); }

// Where a command may stand; bit values of CommandInfo::sides.
namespace command_side {
constexpr uint8_t Search = 1;    // in the search-side keyword table
constexpr uint8_t Replace = 2;   // in the replacement-side keyword table
constexpr uint8_t Begin = 4;     // belongs in the begin section
constexpr uint8_t Internal = 8;  // written by the compiler itself
constexpr uint8_t ByteForm = 16; // found only in byte-form tables
} // namespace command_side

enum class KeywordForm : uint8_t { NotKeyword, Plain, Names, Counts, Doublebyte };

// What the parameter words of a command hold.
enum class ParameterKind : uint8_t {
  None,
  Store,
  Switch,
  Group,
  Define,
  Count,
  Byte,       // doublebyte: a byte value
  Packed,     // high-byte prefix: a packed double-byte pair
  StoreValue, // store value form of back: an unused word, then a store
};

enum NameListKind : int8_t { NoList = -1, Stores = 0, Switches = 1, Groups = 2, Defines = 3 };

struct CommandInfo {
  CodeWord value;
  const char *keyword;
  uint8_t sides;
  KeywordForm form;
  ParameterKind parameter;
  NameListKind nameList;
  uint8_t usage;
};

// Every command, in the order of the command table.
std::span<const CommandInfo> allCommands();

// The command a code word stands for, or null for a character word or a
// negative word that is no command.
const CommandInfo *commandInfo(CodeWord w);

// Number of parameter words a command of this kind has: the store value
// form two (an unused word, then the store), every other kind but None one.
constexpr int parameterWords(ParameterKind kind) {
  switch (kind) {
  case ParameterKind::None:
    return 0;
  case ParameterKind::StoreValue:
    return 2;
  default:
    return 1;
  }
}

// Number of parameter words that follow the command word w (0 for words
// that are not commands).
int parameterWordCount(CodeWord w);

// Whether a parameter word is valid for its kind: names 1-1000, counts
// 1-32767. Byte and packed words are accepted as they are.
constexpr bool parameterInRange(ParameterKind kind, CodeWord value) {
  switch (kind) {
  case ParameterKind::Store:
  case ParameterKind::Switch:
  case ParameterKind::Group:
  case ParameterKind::Define:
    return value >= 1 && value <= 1000;
  case ParameterKind::Count:
    return value >= 1;
  case ParameterKind::Byte:
  case ParameterKind::Packed:
  case ParameterKind::StoreValue:
  case ParameterKind::None:
    return true;
  }
  return false;
}

// The keyword of a command for messages: the first keyword of that side's
// keyword table whose command has this opcode byte, or "UNKNOWN".
const char *keywordOfCommand(uint8_t opcodeByte, bool searchSide);

} // namespace vel
