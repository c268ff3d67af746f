// EditServices: what an edit view needs from the application: the settings
// file its fonts and tab stops live in, and the ports for message boxes and
// dialogs.
#pragma once

#include "platform/dialog_port.h"
#include "platform/ini_file.h"
#include "platform/message_port.h"

struct EditServices {
  IniFile &settings;
  MessagePort &messages;
  DialogPort &dialogs;
};
