// AppContext: the services every window of the debugger works with,
// handed down explicitly from the application object.
#pragma once

#include "app_state.h"
#include "breakpoints.h"
#include "debug_run.h"
#include "edit_services.h"
#include "ini_file.h"
#include "ports.h"

struct AppContext {
  IniFile &settings;
  MessagePort &messages;
  DialogPort &dialogs;
  AppState &state;
  DebugRun &run;
  Breakpoints &breakpoints;
  EditServices edit{settings, messages, dialogs};
};
