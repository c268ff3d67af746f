// The command table and the lookups derived from it.
#include "instructions/commands.h"

#include <array>

namespace vel {
namespace {

using namespace command_side;

// Turns the command definitions into one constant table and answers questions about a code word
// from it. A second table, built at compile time, maps each opcode byte to its entry, so a lookup
// is one array read instead of a search. The parameter count and the keyword both come from the
// entry found this way.
constexpr CommandInfo kCommands[] = {
#define VEL_COMMAND(id, value, keyword, sides, form, parameter, nameList, usage)                   \
  {(value),  keyword, static_cast<uint8_t>(sides), KeywordForm::form, ParameterKind::parameter,    \
   nameList, usage},
#include "instructions/commands.def"
#undef VEL_COMMAND
};

// Index from opcode byte to command table entry (-1 for no command).
constexpr std::array<int16_t, 256> buildOpcodeIndex() {
  std::array<int16_t, 256> index{};
  for (auto &entry : index)
    entry = -1;
  for (size_t i = 0; i < std::size(kCommands); ++i)
    index[static_cast<uint8_t>(kCommands[i].value)] = static_cast<int16_t>(i);
  return index;
}

constexpr std::array<int16_t, 256> kOpcodeIndex = buildOpcodeIndex();

} // namespace

std::span<const CommandInfo> allCommands() { return kCommands; }

const CommandInfo *commandInfo(CodeWord w) {
  // Only words -256 to -1 can be commands, which keeps the cast to a byte unique: -1 reads slot
  // 255 and -256 slot 0.
  if (w >= 0 || w < -256)
    return nullptr;
  const int16_t i = kOpcodeIndex[static_cast<uint8_t>(w)];
  return i < 0 ? nullptr : &kCommands[i];
}

int parameterWordCount(CodeWord w) {
  const CommandInfo *info = commandInfo(w);
  return info ? parameterWords(info->parameter) : 0;
}

const char *keywordOfCommand(uint8_t opcodeByte, bool searchSide) {
  const uint8_t table = searchSide ? Search : Replace;
  const int16_t i = kOpcodeIndex[opcodeByte];
  if (i < 0 || !(kCommands[i].sides & table))
    return "UNKNOWN";
  return kCommands[i].keyword;
}

} // namespace vel
