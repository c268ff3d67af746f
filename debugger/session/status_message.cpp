/*
 * shown() ranks the three texts the setters store: prompt first, then message, then run status.
 */
#include "session/status_message.h"

#include "resources/string_table.h"

void StatusMessage::setRunStatus(const QString &status) {
  runStatus_ = status;
  // A standing message ends here, but a prompt is kept and goes on hiding the new status.
  hasMessage_ = false;
}

void StatusMessage::setMessage(const QString &message) {
  message_ = message;
  hasMessage_ = true;
  prompt_.clear();
}

void StatusMessage::setPrompt(const QString &prompt) {
  prompt_ = prompt;
  if (prompt.isEmpty()) {
    hasMessage_ = false;
  }
}

QString StatusMessage::shown() const {
  if (!prompt_.isEmpty()) {
    return prompt_;
  }
  if (hasMessage_) {
    return message_;
  }
  return runStatus_.isEmpty() ? text(StringId::Ready) : runStatus_;
}
