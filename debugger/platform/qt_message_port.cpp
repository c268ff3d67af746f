// Qt's message boxes behind the message port.
#include "platform/qt_message_port.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
  switch (icon) {
  case MessageIcon::Error:
    return QMessageBox::Critical;
  case MessageIcon::Warning:
    return QMessageBox::Warning;
  case MessageIcon::Information:
    return QMessageBox::Information;
  case MessageIcon::Question:
    return QMessageBox::Question;
  case MessageIcon::None:
    break;
  }
  return QMessageBox::NoIcon;
}

// Ok stands after the switch, so a request for Ok and a value outside the enumeration both get a
// box with a single Ok button.
QMessageBox::StandardButtons boxButtons(MessageButtons buttons) {
  switch (buttons) {
  case MessageButtons::OkCancel:
    return QMessageBox::Ok | QMessageBox::Cancel;
  case MessageButtons::YesNo:
    return QMessageBox::Yes | QMessageBox::No;
  case MessageButtons::YesNoCancel:
    return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  case MessageButtons::Ok:
    break;
  }
  return QMessageBox::Ok;
}

// Takes the button code that exec() returns. The default covers Ok, so a code without a case of
// its own also counts as Ok.
MessageAnswer answerOf(int button) {
  switch (button) {
  case QMessageBox::Cancel:
    return MessageAnswer::Cancel;
  case QMessageBox::Yes:
    return MessageAnswer::Yes;
  case QMessageBox::No:
    return MessageAnswer::No;
  default:
    return MessageAnswer::Ok;
  }
}

} // namespace

MessageAnswer QtMessagePort::show(const MessageRequest &request) {
  // The beep has to come first: exec() below blocks until the user has answered.
  if (request.beep) {
    beep(request.icon);
  }
  QMessageBox box(boxIcon(request.icon), request.caption, request.text, boxButtons(request.buttons),
                  request.owner);
  return answerOf(box.exec());
}

// The icon is ignored, so an error and a question sound the same.
void QtMessagePort::beep(MessageIcon) { QApplication::beep(); }
