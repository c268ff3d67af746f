// AppContext: the services every window of the debugger works with,
// handed down explicitly from the application object.
#pragma once

#include "app_state.h"
#include "break_points.h"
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
  CBreakPoints &breakpoints;
  EditServices edit{settings, messages, dialogs};
};
