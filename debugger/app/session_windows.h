// SessionWindows: the run controller's view of the main window and its
// document windows. Every window is looked up when it is needed, so a
// window closed during a run is simply not there any more.
#pragma once

#include "session/compile_error_list.h"
#include "session/input_context.h"
#include "session/run_windows.h"
#include "session/table_check.h"

class InputDocument;
class MainWindow;
struct AppContext;

class SessionWindows : public RunWindows {
public:
  SessionWindows(MainWindow &frame, AppContext &app, CompileErrorList &errors);

  bool tableWindowExists() const override;
  QByteArray tableText() const override;
  int tableCaretLine() const override;
  bool isBreakpoint(int line) const override;
  const BreakpointCondition *breakpointCondition(int line) const override;
  bool inputWindowOpen() const override;
  bool inputWindowEmpty() const override;
  void activateInputWindow() override;
  bool prepareInputWindow() override;
  void setTableReadOnly(bool readOnly) override;
  void setInputReadOnly(bool readOnly) override;
  void holdFileLoads(bool hold) override;
  void showRunWindows() override;
  void clearCompileErrors() override;
  void addCompileError(const QString &message, int line, int byteColumn) override;
  void addCompileWarning(const QString &message, int line, int byteColumn) override;
  // What Check Table found, into the error list.
  void addFinding(const TableFinding &finding);
  void listCompileErrors() override;
  // Whether the output window shows the listing of the error list now.
  bool outputShowsListing() const;
  // Opens the output window when it is closed, as the Output command does,
  // leaving the active window active.
  void showOutputWindow();
  // Lists the errors again when the output window shows their listing, so
  // that its lines and columns follow an edit of the table.
  void relistCompileErrors();
  void showStopLine(int line) override;
  void redrawMarginLine(int line) override;
  void refreshRunWindows() override;
  void setStatusText(const QString &text) override;
  void pumpEvents() override;
  void waitForEvents() override;
  void waitForEventsUntil(QDeadlineTimer deadline) override;
  void idle() override;
  // The input and the watch window each, as refreshRunWindows does.
  void refreshInput();
  void refreshWatch();

private:
  ErrorPlace placeInTable(int position) const;
  // The character index in the table window's text of byte `byteColumn`
  // (from 0) of line `line` (from 1); -1 without a table window.
  int positionInTable(int line, int byteColumn) const;
  void refreshOutput();
  // The input window at a stop: the file around the run's position, or
  // the engine's text when that is not one place of the file.
  void showInputInContext(InputDocument &document);
  void showEngineInput(InputDocument &document, const EngineInput &input);

  MainWindow &frame_;
  AppContext &app_;
  CompileErrorList &errors_;
  QString shownListing_; // the listing as the output window shows it
  InputContext inputContext_;
};
