// The command table (commands.def) and the accelerator table
// (accelerators.def) as data: every command with its number, menu text,
// status-bar prompt and tool tip, and the keys that run it.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <cstddef>

enum class CommandId {
#define VELORA_COMMAND(name, number, menuText, prompt, toolTip) name,
#include "resources/commands.def"
#undef VELORA_COMMAND
};

inline constexpr std::size_t kCommandCount = 0
#define VELORA_COMMAND(name, number, menuText, prompt, toolTip) +1
#include "resources/commands.def"
#undef VELORA_COMMAND
    ;

struct CommandInfo {
  CommandId id;
  int number;
  const char *name;
  const char *menuText; // "&Go\tF5": mnemonic and the key shown after the tab
  const char *prompt;   // shown in the status bar while the item is highlighted
  const char *toolTip;
};

const CommandInfo &commandInfo(CommandId id);
inline std::size_t commandIndex(CommandId id) { return static_cast<std::size_t>(id); }

// The keys of the accelerator table that run a command.
QList<QKeySequence> commandKeys(CommandId id);
