// The texts of breakpoint_messages.def by name.
#pragma once

#include <QString>

enum class BreakpointText {
#define VELORA_BREAKPOINT_TEXT(name, text) name,
#include "resources/breakpoint_messages.def"
#undef VELORA_BREAKPOINT_TEXT
};

inline QString breakpointText(BreakpointText id) {
  static constexpr const char *texts[] = {
#define VELORA_BREAKPOINT_TEXT(name, text) text,
#include "resources/breakpoint_messages.def"
#undef VELORA_BREAKPOINT_TEXT
  };
  // Enum and array are expanded from one list, so the value is the index; a text added to the list
  // gets its name and its place together.
  return QString::fromUtf8(texts[static_cast<int>(id)]);
}
