// computeCommandStates: the enabling rule of every command in one place.
#include "session/command_state.h"

namespace {

// The rules form a chain: of, then windowState, then viewState, each passing on the ids it has no
// case for. The context is held by reference and has to outlive the struct.
struct Rules {
  const CommandContext &c;

  bool hasView() const { return c.activeKind != WindowKind::None; }
  // Commands that alter text ask for this; copying, searching and selecting need only a view and
  // work in a read-only one.
  bool editable() const { return hasView() && !c.activeReadOnly; }
  // Enabled when idle and whenever a run stands still, a breakpoint
  // reached while animating included; not while the run goes on.
  bool canStartOrStep() const { return c.runState != RunState::Running && !steppingBack(); }
  bool stopped() const { return c.runState == RunState::Stopped; }
  // A Step Back going again to an earlier stop: only Abort reaches it.
  bool steppingBack() const { return c.runState == RunState::SteppingBack; }
  // Between loading the run's table and unloading it.
  bool running() const { return c.runState == RunState::Running || stopped() || steppingBack(); }
  // The step mode counts only during a run, so Animate in stepMode shows no check mark while idle.
  bool animating() const { return running() && c.stepMode == StepMode::Animate; }

  CommandState clipboardState(CommandId id) const {
    switch (id) {
    case CommandId::Cut:
      return {editable() && c.activeHasSelection, false};
    case CommandId::Copy:
      return {hasView() && c.activeHasSelection, false};
    default:
      // Only Paste gets here, as windowState passes on just Cut, Copy and Paste. It needs text on
      // the clipboard but no selection.
      return {editable() && c.clipboardHasText, false};
    }
  }

  // A command's state; the Debug menu's read the run's state only.
  CommandState of(CommandId id) const {
    switch (id) {
    case CommandId::Go:
    case CommandId::SingleStep:
    case CommandId::SingleStepMatch:
    case CommandId::RunToCursor:
    case CommandId::PopupStepToCursor:
      return {canStartOrStep(), false};
    case CommandId::Restart:
      return {stopped(), false};
    case CommandId::Break:
      return {c.runState == RunState::Running, false};
    case CommandId::AbortProcessing:
      return {running(), false};
    case CommandId::Animate:
      // Enabled also while the run goes on. stopInReplacement decides which of the two animate
      // commands carries the check mark: true gives it to Animate, false to AnimateMatch, never to
      // both.
      return {!steppingBack(), animating() && c.stopInReplacement};
    case CommandId::AnimateMatch:
      return {!steppingBack(), animating() && !c.stopInReplacement};
    case CommandId::StepBack:
      // Stop 1 has no earlier stop to go back to.
      return {stopped() && c.stopNumber > 1, false};
    case CommandId::CheckTable:
      // The check loads the table into the engine: never beside a run's.
      return {c.runState == RunState::Idle && c.tableWindowOpen, false};
    default:
      return windowState(id);
    }
  }

  // Every command outside the Debug menu.
  CommandState windowState(CommandId id) const {
    switch (id) {
    case CommandId::NewVelTable:
    case CommandId::OpenVelTable:
    case CommandId::SetInputFile:
    case CommandId::SetOutputFile:
    case CommandId::FileOpen:
      // A run blocks these even while it stands still at a stop, because running() covers the
      // stopped state too.
      return {!running(), false};
    case CommandId::Save: {
      const bool savable = c.activeKind == WindowKind::Table || c.activeKind == WindowKind::Input;
      // Unlike Save As, this also needs the window to be modified.
      return {!running() && savable && c.activeModified, false};
    }
    case CommandId::SaveAs:
      return {!running() &&
                  (c.activeKind == WindowKind::Table || c.activeKind == WindowKind::Input),
              false};
    case CommandId::ToggleBreakpoint:
    case CommandId::RemoveBreakpoint:
    case CommandId::BreakpointCondition:
      // The table window has to be open but not active, and the run state plays no part, so these
      // work in the middle of a run.
      return {c.tableWindowOpen, false};
    case CommandId::QuickWatch:
    case CommandId::PopupQuickWatch:
      return {c.activeKind == WindowKind::Table, false};
    case CommandId::DeleteWatch:
      return {c.activeKind == WindowKind::Watch && c.deleteWatchAllowed, false};
    case CommandId::AddToWatchWindow:
      return {c.pickFindsName, false};
    case CommandId::NextError:
    case CommandId::PreviousError:
      return {!c.errorListEmpty, false};
    case CommandId::Cut:
    case CommandId::Copy:
    case CommandId::Paste:
      // Tested before the active view: with the focus in the search box all three are enabled,
      // whatever the view's selection and read-only state or the clipboard.
      if (c.searchBoxHasFocus) {
        return {true, false};
      }
      return clipboardState(id);
    case CommandId::Undo:
      return {editable() && c.activeCanUndo, false};
    case CommandId::Redo:
      return {editable() && c.activeCanRedo, false};
    case CommandId::Delete:
      return {editable() && c.activeHasSelection, false};
    case CommandId::Replace:
      // Replace alters text, so unlike Find it is off in a read-only view.
      return {editable() && c.activeHasText, false};
    case CommandId::Find:
    case CommandId::FindNext:
    case CommandId::GoTo:
    case CommandId::SelectAll:
      return {hasView() && c.activeHasText, false};
    case CommandId::Print:
    case CommandId::PrintPreview:
    case CommandId::SetTabStops:
    case CommandId::SetFont:
    case CommandId::SetFontAllWindows:
      return {hasView(), false};
    case CommandId::SetPrinterFont:
      // This and MirrorDisplayFont read one flag in opposite senses, so exactly one of them is
      // checked, even when no view is active and both are disabled.
      return {hasView(), c.activePrinterFont};
    case CommandId::MirrorDisplayFont:
      return {hasView(), !c.activePrinterFont};
    case CommandId::WordWrap:
      return {hasView(), c.activeWordWrap};
    default:
      return viewState(id);
    }
  }

  // The View menu's toggles (a check mark each), Clear Hit Counts and
  // every command enabled always.
  CommandState viewState(CommandId id) const {
    switch (id) {
    case CommandId::ViewToolbar:
      return {true, c.toolbarVisible};
    case CommandId::ViewStatusBar:
      return {true, c.statusBarVisible};
    case CommandId::ViewSyntaxHighlighting:
      return {true, c.syntaxHighlighting};
    case CommandId::InputInContext:
      return {true, c.inputInContext};
    case CommandId::WatchAll:
      return {true, c.watchAll};
    case CommandId::ViewLineNumbers:
      return {true, c.lineNumbersShown};
    case CommandId::ViewHitCounts:
      return {true, c.hitCountsShown};
    case CommandId::ClearHitCounts:
      return {c.hitCountsPresent, false};
    default:
      // This is also the answer for an id that no rule names, so a new command that must be
      // disabled at times needs a case of its own.
      return {true, false};
    }
  }
};

} // namespace

CommandStates computeCommandStates(const CommandContext &context) {
  CommandStates states{};
  const Rules rules{context};
  // A command's state sits at the index equal to its id's value, so an id of kCommandCount or more
  // would get none.
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    states[i] = rules.of(static_cast<CommandId>(i));
  }
  return states;
}
