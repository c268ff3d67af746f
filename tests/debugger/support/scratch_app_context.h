// What the application shares with its windows (settings, ports, paths,
// the run, the breakpoints), over a settings file in a scratch folder and
// scripted message and dialog ports: for tests that build windows without
// the whole application.
#pragma once

#include "platform/ini_file.h"
#include "scripted_dialog_port.h"
#include "scripted_message_port.h"
#include "session/app_context.h"

#include <QTemporaryDir>

struct ScratchAppContext {
  QTemporaryDir folder;
  IniFile settings{folder.filePath(QStringLiteral("zavevuve.ini"))};
  ScriptedMessagePort messages;
  ScriptedDialogPort dialogs;
  AppState state;
  DebugRun run;
  Breakpoints breakpoints;
  AppContext context{settings, messages, dialogs, state, run, breakpoints};

  QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
};
