// DebugCommands: the commands of the Debug menu and what belongs to them:
// the run controller, the breakpoint commands, the watch commands and the
// walk through the compile errors. The main window hands every such
// command here and asks here for the states that depend on them.
#pragma once

#include "app/session_windows.h"
#include "resources/command_info.h"
#include "session/compile_error_list.h"
#include "session/run_controller.h"
#include "session/watch_kind.h"

#include <QObject>

class MainWindow;
struct AppContext;
struct CommandContext;

class DebugCommands : public QObject {
  Q_OBJECT
public:
  DebugCommands(MainWindow &frame, AppContext &app);

  void run(CommandId id);
  // Fills what the enabling rules need of the errors and watches.
  void describe(CommandContext &context) const;

  RunController &controller() { return controller_; }
  CompileErrorList &errors() { return errors_; }

  // A double click on the output window's listing line (from 1).
  void goToListedError(int listingLine);
  // A double click on a line (from 0) of the watch window: a line of the
  // call chain goes to its table line.
  void goToCallChainLine(int watchLine);

private:
  void toggleBreakpoint(bool removeOnly);
  void showBreakpoints();
  // The condition dialog for a line; accepting it leaves a breakpoint there.
  void editBreakpointCondition(int line, QWidget *owner);
  void addWatch();
  void quickWatch();
  void addToWatchWindow();
  void deleteWatch();
  // Check Table: the table's errors and warnings listed, without a run.
  void checkTable();
  void walkErrors(bool forward);
  void showErrorInTable(int position);
  void addWatchAndShow(const QString &name, WatchKind kind);

  MainWindow &frame_;
  AppContext &app_;
  CompileErrorList errors_;
  SessionWindows windows_;
  RunController controller_;
};
