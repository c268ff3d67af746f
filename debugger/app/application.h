// Application: the application object. Start-up (settings, command line,
// the three paths, the windows), the engine's message boxes, and the
// settings written at exit.
#pragma once

#include "platform/on_off_setting.h"
#include "session/app_context.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

class MainWindow;
class DebugCommands;

class Application : public QObject {
  Q_OBJECT
public:
  Application(MessagePort &messages, DialogPort &dialogs);
  ~Application() override;

  // Start-up with the program's arguments (without the program name).
  // False ends the program; no window is left open then.
  bool start(const QStringList &arguments, const QString &settingsPath,
             const QString &currentDirectory);
  // Writes the file paths and the debugging settings.
  void writeSettings();

  MainWindow *mainFrame() const { return mainFrame_.get(); }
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
  OnOffSetting syntaxHighlightingSetting_{"SyntaxHighlighting", true};
  OnOffSetting inputInContextSetting_{"InputInContext", true};
  OnOffSetting watchAllSetting_{"WatchAll", false};
  Breakpoints breakpoints_;
  AppContext context_;
  std::unique_ptr<MainWindow> mainFrame_;
  std::unique_ptr<DebugCommands> debugCommands_;
};
