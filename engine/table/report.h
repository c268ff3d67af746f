// The one reporting operation of the engine: a catalogue message to the
// working state's error callback or to the host's message box.
// Entry point: report(Message, argument).
#pragma once

#include <cstdint>

#include "base/messages.h"

namespace vel {

// Reports message `number` with `argument` (a pointer for the text kinds,
// a number for Number, 0 for None): to the working state's error callback
// when it has one, else in a message box whose Cancel aborts the exported
// call in progress. Returns the callback's result, else 0. The engine's own
// reports name their message; the number form serves code that holds a
// number as a host sees it.
intptr_t report(int number, intptr_t argument = 0);
inline intptr_t report(int number, const char *text) {
  return report(number, reinterpret_cast<intptr_t>(text));
}
inline intptr_t report(Message message, intptr_t argument = 0) {
  return report(number(message), argument);
}
inline intptr_t report(Message message, const char *text) {
  return report(number(message), reinterpret_cast<intptr_t>(text));
}
inline intptr_t report(Message message, const TextPair &pair) {
  return report(number(message), reinterpret_cast<intptr_t>(&pair));
}
inline intptr_t report(Message message, const TextCharText &record) {
  return report(number(message), reinterpret_cast<intptr_t>(&record));
}

} // namespace vel
