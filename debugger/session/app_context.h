// AppContext: the services every window of the debugger works with,
// handed down explicitly from the application object.
#pragma once

#include "editor/edit_services.h"
#include "platform/dialog_port.h"
#include "platform/ini_file.h"
#include "platform/message_port.h"
#include "session/app_state.h"
#include "session/breakpoints.h"
#include "session/debug_run.h"

struct AppContext {
  IniFile &settings;
  MessagePort &messages;
  DialogPort &dialogs;
  AppState &state;
  DebugRun &run;
  Breakpoints &breakpoints;
  EditServices edit{settings, messages, dialogs};
};
