// Command-line parsing: a cursor walks the line switch by switch; each
// switch either sets its flag or takes the token after it as a path.
#include "platform/command_line.h"

namespace {

enum class Message {
#define COMMAND_LINE_MESSAGE(id, icon, text) id,
#include "resources/command_line_messages.def"
#undef COMMAND_LINE_MESSAGE
};

struct MessageEntry {
  MessageIcon icon;
  const char16_t *text;
};

constexpr MessageEntry kMessages[] = {
#define COMMAND_LINE_MESSAGE(id, icon, text) {MessageIcon::icon, u"" text},
#include "resources/command_line_messages.def"
#undef COMMAND_LINE_MESSAGE
};

const QChar kBlank = QLatin1Char(' ');
const QChar kQuote = QLatin1Char('"');

void show(MessagePort &messages, Message message, QChar character = QChar()) {
  const MessageEntry &entry = kMessages[static_cast<int>(message)];
  MessageRequest request;
  request.caption = QStringLiteral("Velora Debugger");
  request.text = QString::fromUtf16(entry.text);
  request.text.replace(QLatin1String("%c"), QString(character));
  request.icon = entry.icon;
  request.beep = true;
  messages.show(request);
}

class Cursor {
public:
  explicit Cursor(const QString &text) : text_(text) {}

  bool atEnd() const { return position_ >= text_.size(); }
  // The character at the cursor, or a null character at the end.
  QChar peek() const { return atEnd() ? QChar() : text_.at(position_); }
  void advance() { ++position_; }
  void skipBlanks() {
    while (peek() == kBlank) {
      advance();
    }
  }

  // Skips blanks, then takes a quoted token (without its quotes, up to the
  // end when the closing quote is missing) or a run of non-blanks, and moves
  // past the character that ended it.
  QString takeToken() {
    skipBlanks();
    const QChar end = peek() == kQuote ? kQuote : kBlank;
    if (end == kQuote) {
      advance();
    }
    const qsizetype start = position_;
    while (!atEnd() && peek() != end) {
      advance();
    }
    const QString token = text_.mid(start, position_ - start);
    if (!atEnd()) {
      advance();
    }
    return token;
  }

private:
  const QString &text_;
  qsizetype position_ = 0;
};

// A flag switch must be followed by a blank or the end of the line.
bool takeFlag(Cursor &cursor, bool &flag, Message characterAfter, MessagePort &messages) {
  flag = true;
  if (!cursor.atEnd() && cursor.peek() != kBlank) {
    show(messages, characterAfter, cursor.peek());
    return false;
  }
  return true;
}

// A path switch needs a blank, then an argument that does not begin with a
// dash.
bool takePath(Cursor &cursor, QString &path, Message noBlank, Message noArgument,
              MessagePort &messages) {
  if (!cursor.atEnd() && cursor.peek() != kBlank) {
    show(messages, noBlank);
    return false;
  }
  cursor.skipBlanks();
  if (cursor.atEnd() || cursor.peek() == QLatin1Char('-')) {
    show(messages, noArgument);
    return false;
  }
  path = cursor.takeToken();
  return true;
}

bool takeSwitch(Cursor &cursor, CommandLine &result, MessagePort &messages) {
  if (cursor.atEnd()) {
    show(messages, Message::UnknownSwitch, kBlank);
    return false;
  }
  const QChar letter = cursor.peek();
  cursor.advance();
  switch (letter.unicode()) {
  case 'a':
    return takeFlag(cursor, result.appendOutput, Message::CharacterAfterA, messages);
  case 'q':
    return takeFlag(cursor, result.quietOverwrite, Message::CharacterAfterQ, messages);
  case 'n':
    return takeFlag(cursor, result.noCompletionMessage, Message::CharacterAfterN, messages);
  case 'u':
    return takeFlag(cursor, result.utf8Input, Message::CharacterAfterU, messages);
  case 't':
    return takePath(cursor, result.tablePath, Message::NoBlankAfterT, Message::NoArgumentForT,
                    messages);
  case 'o':
    return takePath(cursor, result.outputPath, Message::NoBlankAfterO, Message::NoArgumentForO,
                    messages);
  default:
    show(messages, Message::UnknownSwitch, letter);
    return false;
  }
}

} // namespace

QString joinArguments(const QStringList &arguments) {
  QStringList quoted;
  quoted.reserve(arguments.size());
  for (const QString &argument : arguments) {
    const bool needsQuotes = argument.isEmpty() || argument.contains(kBlank);
    quoted.append(needsQuotes ? kQuote + argument + kQuote : argument);
  }
  return quoted.join(kBlank);
}

bool parseCommandLine(const QString &text, CommandLine &result, MessagePort &messages) {
  Cursor cursor(text);
  while (cursor.peek() == QLatin1Char('-')) {
    cursor.advance();
    if (!takeSwitch(cursor, result, messages)) {
      return false;
    }
    cursor.skipBlanks();
  }
  if (!cursor.atEnd()) {
    result.inputPath = cursor.takeToken();
  }
  if (result.quietOverwrite && result.appendOutput) {
    show(messages, Message::QuietAndAppend);
    result.quietOverwrite = false;
    result.appendOutput = false;
  }
  return true;
}
