// The message catalogue and formatting of message texts.
#include "base/messages.h"

#include <cstdio>

#include "base/host_hooks.h"

namespace vel {
namespace {

// Holds the message texts in a table filled from messages.def and formats them with a report's
// argument. formatMessage() fetches the entry by number, and the entry's kind decides how the one
// intptr_t is read: as the address of a record, as a text or as a number. expand() then fills the
// placeholders. A caller must therefore pass the argument that fits the message's kind, since
// nothing here can check it.
constexpr MessageEntry kCatalogue[] = {
#define VEL_MESSAGE(number, name, kind, cls, text)                                                 \
  {number, MessageKind::kind, MessageClass::cls, text},
#include "base/messages.def"
#undef VEL_MESSAGE
};
// messageEntry() uses the number as the index, so the entries of messages.def must also stand in
// number order without gaps; this checks only their count.
static_assert(std::size(kCatalogue) == kMessageCount);

const char *orEmpty(const char *text) { return text ? text : ""; }

// Expands %s, %ld, %c and %% of a catalogue text. Texts are taken in order
// from `texts`; the number and character are used wherever asked for.
std::string expand(const char *format, const char *const *texts, int textCount, long number,
                   char character) {
  std::string out;
  int nextText = 0;
  for (const char *p = format; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    if (p[1] == '%') {
      out += '%';
      ++p;
    } else if (p[1] == 's') {
      // A placeholder without a text, or with a null one, expands to nothing. Example: "%s%c%s"
      // with "a", '-' and "b" gives "a-b".
      out += nextText < textCount ? orEmpty(texts[nextText]) : "";
      ++nextText;
      ++p;
    } else if (p[1] == 'c') {
      out += character;
      ++p;
    } else if (p[1] == 'l' && p[2] == 'd') {
      out += std::to_string(number);
      p += 2;
    } else {
      // An unknown placeholder stays as written: only the percent sign is copied here, and the
      // next round copies what follows.
      out += '%';
    }
  }
  return out;
}

} // namespace

const MessageEntry &messageEntry(int number) {
  if (number < 0 || number >= kMessageCount)
    number = 30; // "Unable to do changes." never stands for a real report
  return kCatalogue[number];
}

std::string formatMessage(int number, intptr_t argument) {
  const MessageEntry &entry = messageEntry(number);
  switch (entry.kind) {
  case MessageKind::TwoTexts: {
    const auto *pair = reinterpret_cast<const TextPair *>(argument);
    // A null record counts as two missing texts.
    const char *texts[2] = {pair ? pair->first : nullptr, pair ? pair->second : nullptr};
    return expand(entry.text, texts, 2, 0, ' ');
  }
  case MessageKind::TextCharText: {
    const auto *record = reinterpret_cast<const TextCharText *>(argument);
    const char *texts[2] = {record ? record->first : nullptr, record ? record->second : nullptr};
    return expand(entry.text, texts, 2, 0, record ? record->character : ' ');
  }
  case MessageKind::Text: {
    const char *texts[1] = {reinterpret_cast<const char *>(argument)};
    return expand(entry.text, texts, 1, 0, ' ');
  }
  case MessageKind::Number:
    // Cut to 32 bits first, so that a negative number keeps its sign even if it arrives
    // zero-extended: 0xFFFFFFFF prints as -1.
    return expand(entry.text, nullptr, 0, static_cast<long>(static_cast<int32_t>(argument)), ' ');
  case MessageKind::None:
    break;
  }
  return expand(entry.text, nullptr, 0, 0, ' ');
}

void showInfo(const std::string &text) {
  showMessageBox(text.c_str(), "Velora", VEL_MB_OK | VEL_MB_ICONINFORMATION);
}

} // namespace vel
