// The debugger's port to message boxes (with their beeps). The program uses
// QtMessagePort; tests put a scripted one in its place, so no test ever
// waits on a modal window.
#pragma once

#include <QString>

class QWidget;

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
  QString caption;
  QString text;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  QWidget *owner = nullptr; // null: owned by no window
  bool beep = false;        // play the icon's sound just before the box
};

class MessagePort {
public:
  virtual ~MessagePort() = default;
  virtual MessageAnswer show(const MessageRequest &request) = 0;
  // The system sound of an icon, without a box.
  virtual void beep(MessageIcon icon) = 0;
};
