// Which commands are enabled and checked: one function of the run state
// and the active window, computed whenever the event loop goes idle and
// once more just before a command runs.
#pragma once

#include "resources/command_info.h"
#include "session/run_state.h"

#include <array>

enum class WindowKind { None, Table, Input, Output, Watch };

struct CommandContext {
  // The debug run.
  RunState runState = RunState::Idle;
  StepMode stepMode = StepMode::None;
  bool stopInReplacement = true;
  int stopNumber = 0; // the stop the run stands at, counted from 1 in the run
  // The active child window and its view.
  WindowKind activeKind = WindowKind::None;
  bool activeModified = false;
  bool activeHasText = false;
  bool activeHasSelection = false;
  bool activeCanUndo = false;
  bool activeCanRedo = false;
  bool activeReadOnly = true;
  bool activeWordWrap = false;
  bool activePrinterFont = false;
  bool clipboardHasText = false;
  // The rest of the main window.
  bool tableWindowOpen = false;
  bool errorListEmpty = true;
  bool deleteWatchAllowed = false; // the watch window's caret line holds a watch
  bool pickFindsName = false;      // the table window's caret is on a store or switch name
  bool toolbarVisible = true;
  bool searchBoxHasFocus = false; // Cut, Copy and Paste go to the toolbar's search box
  bool statusBarVisible = true;
  bool syntaxHighlighting = true; // the table window shows its text in colours
  // What the input and watch windows show of a stop.
  bool inputInContext = true;
  bool watchAll = false;
  // The table window's margin.
  bool lineNumbersShown = true;
  bool hitCountsShown = false;
  bool hitCountsPresent = false; // a line has a count or a never-matched mark
};

struct CommandState {
  bool enabled = true;
  bool checked = false;
};

using CommandStates = std::array<CommandState, kCommandCount>;

CommandStates computeCommandStates(const CommandContext &context);
