// Host hooks: the message box handler and the message pump. A host sets
// them once at start-up; they are the only process-wide mutable items of
// the engine, so they are atomics.
#include "base/host_hooks.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace vel {
namespace {

std::atomic<VelMessageBoxHandler> boxHandler{nullptr};
std::atomic<VelMessagePump> messagePump{nullptr};

// Writes "caption: text" (without trailing line feeds) to standard error and
// answers OK at once: a library must never wait for a user on its own.
int32_t defaultMessageBox(const char *text, const char *caption, int32_t) {
  std::string line = text ? text : "";
  while (!line.empty() && line.back() == '\n')
    line.pop_back();
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "", line.c_str());
  return VEL_IDOK;
}

} // namespace

int32_t showMessageBox(const char *text, const char *caption, int32_t style) {
  VelMessageBoxHandler handler = boxHandler.load();
  return handler ? handler(text, caption, style) : defaultMessageBox(text, caption, style);
}

void pumpMessages() {
  if (VelMessagePump pump = messagePump.load())
    pump();
}

} // namespace vel

extern "C" {

VEL_API void VelSetMessageBoxHandler(VelMessageBoxHandler handler) { vel::boxHandler = handler; }

VEL_API void VelSetMessagePump(VelMessagePump pump) { vel::messagePump = pump; }
}
