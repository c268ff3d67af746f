// The message catalogue and the one reporting operation of the engine.
// Entry points: report(Message, argument) and showInfo().
#pragma once

#include <cstdint>
#include <string>

namespace vel {

// Every catalogue entry by name; the value is its number, the one a host's
// error callback receives.
enum class Message : uint16_t {
#define VEL_MESSAGE(number, name, kind, cls, text) name = (number),
#include "messages.def"
#undef VEL_MESSAGE
};

constexpr int number(Message message) { return static_cast<int>(message); }

enum class MessageKind : uint8_t { TwoTexts = 0, TextCharText = 1, Text = 2, None = 3, Number = 4 };
enum class MessageClass : uint8_t { Error, Notice };

struct MessageEntry {
  int number;
  MessageKind kind;
  MessageClass messageClass;
  const char *text;
};

constexpr int kMessageCount = 144;

const MessageEntry &messageEntry(int number);

// Argument records of the kinds TwoTexts and TextCharText; a report passes
// their address.
struct TextPair {
  const char *first;
  const char *second;
};
struct TextCharText {
  const char *first;
  char character;
  const char *second;
};

// The text of a message formatted with its argument, whole, however long.
std::string formatMessage(int number, intptr_t argument);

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

// An information box captioned "Velora" with an OK button.
void showInfo(const std::string &text);

} // namespace vel
