// A scripted message port for the debugger's tests: every message box is
// recorded, and answered from a queue the test fills (or by a default).
#pragma once

#include "platform/message_port.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class ScriptedMessagePort : public MessagePort {
public:
  MessageAnswer show(const MessageRequest &request) override;
  void beep(MessageIcon icon) override;

  // Answers given in turn; when none is queued: Ok, or Yes for Yes/No boxes.
  std::deque<MessageAnswer> answers;
  std::vector<MessageRequest> shown;
  std::vector<MessageIcon> beeps; // every beep, those before boxes included
  // Called as each box appears, to look at what the program shows then.
  std::function<void(const MessageRequest &)> onShow;

  QStringList texts() const;
  void clear();
};
