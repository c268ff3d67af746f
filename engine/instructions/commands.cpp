// The command table and the lookups derived from it.
#include "instructions/commands.h"

#include <array>

namespace vel {
namespace {

using namespace command_side;

constexpr CommandInfo kCommands[] = {
#define VEL_COMMAND(id, value, keyword, sides, form, parameter, nameList, usage)                   \
  {(value), keyword, static_cast<uint8_t>(sides), KeywordForm::form, ParameterKind::parameter,     \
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
  if (w >= 0 || w < -256)
    return nullptr;
  const int16_t i = kOpcodeIndex[static_cast<uint8_t>(w)];
  return i < 0 ? nullptr : &kCommands[i];
}

int parameterWordCount(CodeWord w) {
  const CommandInfo *info = commandInfo(w);
  if (!info)
    return 0;
  switch (info->parameter) {
  case ParameterKind::None:
    return 0;
  case ParameterKind::StoreValue:
    return 2;
  default:
    return 1;
  }
}

bool parameterInRange(ParameterKind kind, CodeWord value) {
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

const char *keywordOfCommand(uint8_t opcodeByte, bool searchSide) {
  const uint8_t table = searchSide ? Search : Replace;
  const int16_t i = kOpcodeIndex[opcodeByte];
  if (i < 0 || !(kCommands[i].sides & table))
    return "UNKNOWN";
  return kCommands[i].keyword;
}

} // namespace vel
