/*
 * Turns the engine's message callback into a request to one MessagePort, and the answer back into
 * the engine's OK or Cancel code. The port sits in a file-wide pointer because the callback takes
 * no context argument.
 */
#include "platform/engine_message_box.h"

#include "platform/dialog_port.h"
#include "platform/message_port.h"
#include "velora.h"

namespace {

MessagePort *enginePort = nullptr;

int32_t showEngineMessage(const char *text, const char *caption, int32_t style) {
  if (enginePort == nullptr) {
    return VEL_IDOK;
  }
  MessageRequest request;
  request.caption = QString::fromUtf8(caption ? caption : "");
  request.text = QString::fromUtf8(text ? text : "");
  request.buttons = (style & VEL_MB_OKCANCEL) != 0 ? MessageButtons::OkCancel : MessageButtons::Ok;
  // The error bit is tested first and wins when both are set; with neither, the box has no icon
  // and makes no sound.
  if ((style & VEL_MB_ICONERROR) != 0) {
    request.icon = MessageIcon::Error;
  } else if ((style & VEL_MB_ICONINFORMATION) != 0) {
    request.icon = MessageIcon::Information;
  }
  request.beep = request.icon != MessageIcon::None;
  return enginePort->show(request) == MessageAnswer::Cancel ? VEL_IDCANCEL : VEL_IDOK;
}

} // namespace

MessagePort *engineMessagePort() { return enginePort; }

void routeEngineMessageBoxes(MessagePort *port) {
  enginePort = port;
  VelSetMessageBoxHandler(port ? showEngineMessage : nullptr);
}
