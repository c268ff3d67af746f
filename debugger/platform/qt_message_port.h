// The message port as the program uses it: real Qt message boxes and beeps.
#pragma once

#include "platform/message_port.h"

class QtMessagePort : public MessagePort {
public:
  MessageAnswer show(const MessageRequest &request) override;
  void beep(MessageIcon icon) override;
};
