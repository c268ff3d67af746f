// The message catalogue: every message by name and number with its text.
// Entry points: formatMessage() and showInfo(); reports go through report()
// in table/report.h, which reaches the working state's error callback.
#pragma once

#include <cstdint>
#include <string>

namespace vel {

// Every catalogue entry by name; the value is its number, the one a host's
// error callback receives.
enum class Message : uint16_t {
#define VEL_MESSAGE(number, name, kind, cls, text) name = (number),
#include "base/messages.def"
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

constexpr int kMessageCount = 145;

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

// An information box captioned "Velora" with an OK button.
void showInfo(const std::string &text);

} // namespace vel
