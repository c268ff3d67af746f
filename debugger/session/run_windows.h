// RunWindows: what a debug run needs of the windows, so that the run
// controller's decisions can be tested without any widget.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

class BreakpointCondition;

class RunWindows {
public:
  virtual ~RunWindows() = default;

  virtual bool tableWindowExists() const = 0;
  // The table window's text in the bytes of its file form.
  virtual QByteArray tableText() const = 0;
  // The line holding the caret (or the selection start), from 1.
  virtual int tableCaretLine() const = 0;
  virtual bool isBreakpoint(int line) const = 0;
  // The condition of the line's breakpoint; null when it stops at every hit.
  virtual const BreakpointCondition *breakpointCondition(int) const { return nullptr; }

  virtual bool inputWindowOpen() const = 0;
  virtual bool inputWindowEmpty() const = 0;
  // Restores the input window if minimised and activates it.
  virtual void activateInputWindow() = 0;
  // Offers to save the input window's changes (Yes saves, No runs the file
  // on disk and keeps the edits, Cancel does not run), then gives it its
  // title and the input path again. False when the user cancelled.
  virtual bool prepareInputWindow() = 0;
  // The table window, and the input window if open, read-only or editable.
  virtual void setTableReadOnly(bool readOnly) = 0;
  virtual void setInputReadOnly(bool readOnly) = 0;
  // While a run goes on the input and output windows take no more of a
  // big file coming in: the run reads the input itself, and the time is
  // the run's.
  virtual void holdFileLoads(bool hold) = 0;
  // Go opens the four windows first and gives the activation back.
  virtual void showRunWindows() = 0;

  virtual void clearCompileErrors() = 0;
  virtual void addCompileError(const QString &message, int line, int byteColumn) = 0;
  // A warning of the lint about the table the run loaded, into the same list.
  virtual void addCompileWarning(const QString &message, int line, int byteColumn) = 0;
  virtual void listCompileErrors() = 0;

  // A stop: the caret at the start of the line and the margin redrawn.
  virtual void showStopLine(int line) = 0;
  // -1: every visible line.
  virtual void redrawMarginLine(int line) = 0;
  // The watch, input and output windows that are open, from the engine
  // while `running`, from the files otherwise.
  virtual void refreshRunWindows() = 0;
  virtual void setStatusText(const QString &text) = 0;

  // Dispatches the events that are waiting, without waiting.
  virtual void pumpEvents() = 0;
  // Waits for an event, dispatches it and runs the idle processing.
  virtual void waitForEvents() = 0;
  // The same, but returns at the deadline when no event came before it.
  virtual void waitForEventsUntil(QDeadlineTimer deadline) = 0;
  // One pass of the idle processing (the command states).
  virtual void idle() = 0;
};
