// The command and accelerator tables, built from their .def lists.
#include "resources/command_info.h"

#include <array>

namespace {

// The enum, kCommandCount and these rows are expanded from the same list, so row i describes the
// command with value i, which commandInfo() relies on.
constexpr std::array<CommandInfo, kCommandCount> kCommands{{
#define VELORA_COMMAND(name, number, menuText, prompt, toolTip)                                    \
  {CommandId::name, number, #name, menuText, prompt, toolTip},
#include "resources/commands.def"
#undef VELORA_COMMAND
}};

struct Accelerator {
  const char *key;
  CommandId command;
};

constexpr Accelerator kAccelerators[] = {
#define VELORA_ACCELERATOR(key, command) {key, CommandId::command},
#include "resources/accelerators.def"
#undef VELORA_ACCELERATOR
};

} // namespace

const CommandInfo &commandInfo(CommandId id) { return kCommands[commandIndex(id)]; }

// Walks the whole table because a command may have several keys; they come in table order, and a
// command without keys gives an empty list.
QList<QKeySequence> commandKeys(CommandId id) {
  QList<QKeySequence> keys;
  for (const Accelerator &accelerator : kAccelerators) {
    if (accelerator.command == id) {
      keys.append(QKeySequence(QString::fromLatin1(accelerator.key), QKeySequence::PortableText));
    }
  }
  return keys;
}
