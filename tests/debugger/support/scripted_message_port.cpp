/*
 * Boxes and plain beeps are recorded in order of arrival, and a box's answer is chosen last, after
 * the test's hook has run.
 */
#include "scripted_message_port.h"

MessageAnswer ScriptedMessagePort::show(const MessageRequest &request) {
  if (request.beep) {
    beeps.push_back(request.icon);
  }
  shown.push_back(request);
  // Runs before the queue is read, so the hook can still queue the answer to this very box.
  if (onShow) {
    onShow(request);
  }
  if (!answers.empty()) {
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  const bool yesNo =
      request.buttons == MessageButtons::YesNo || request.buttons == MessageButtons::YesNoCancel;
  return yesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

void ScriptedMessagePort::beep(MessageIcon icon) { beeps.push_back(icon); }

QStringList ScriptedMessagePort::texts() const {
  QStringList result;
  for (const MessageRequest &request : shown) {
    result.append(request.text);
  }
  return result;
}

// onShow stays set.
void ScriptedMessagePort::clear() {
  shown.clear();
  beeps.clear();
  answers.clear();
}
