// CZavEvuveApp: the application object. Start-up (settings, command line,
// the three paths, the windows), the engine's message boxes, and the
// settings written at exit.
#pragma once

#include "app_context.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

class CMainFrame;
class DebugCommands;

class CZavEvuveApp : public QObject {
  Q_OBJECT
public:
  CZavEvuveApp(MessagePort &messages, DialogPort &dialogs);
  ~CZavEvuveApp() override;

  // Start-up with the program's arguments (without the program name).
  // False ends the program; no window is left open then.
  bool initInstance(const QStringList &arguments, const QString &settingsPath,
                    const QString &currentDirectory);
  // Writes the file paths and the debugging settings.
  void exitInstance();

  CMainFrame *mainFrame() const { return mainFrame_.get(); }
  DebugCommands *debugCommands() const { return debugCommands_.get(); }
  AppContext &context() { return context_; }
  AppState &state() { return state_; }
  DebugRun &debugRun() { return run_; }
  IniFile &settings() { return settings_; }

private:
  bool openWindows(const struct ChildWindowStates &states);

  IniFile settings_;
  AppState state_;
  DebugRun run_;
  std::optional<unsigned> animateDelayRead_; // none when the settings held no usable delay
  CBreakPoints breakpoints_;
  AppContext context_;
  std::unique_ptr<CMainFrame> mainFrame_;
  std::unique_ptr<DebugCommands> debugCommands_;
};
