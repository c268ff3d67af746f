// DebugCommands: breakpoints, watches, compile errors, and the run
// commands handed on to the run controller.
#include "app/debug_commands.h"

#include "resources/string_table.h"
#include "session/command_state.h"
#include "session/delete_watch_decision.h"
#include "session/table_check.h"
#include "session/watch_name_pick.h"
#include "session/watch_sections.h"
#include "session/watch_text.h"
#include "windows/add_watch_dialog.h"
#include "windows/breakpoint_condition_dialog.h"
#include "windows/breakpoint_margin.h"
#include "windows/breakpoints_dialog.h"
#include "windows/main_window.h"
#include "windows/table_view.h"
#include "windows/watch_view.h"

#include <QMdiArea>
#include <QTextBlock>

namespace {

// The watch window's caret line is taken with at most this many characters.
constexpr int kWatchLineLength = 140;

} // namespace

// The error list is shared with windows_, and the controller works through windows_. The header
// declares errors_, windows_ and controller_ in that order, so each exists before the next one
// takes it.
DebugCommands::DebugCommands(MainWindow &frame, AppContext &app)
    : frame_(frame), app_(app), windows_(frame, app, errors_),
      controller_(app.run, app.state, windows_, app.messages) {
  controller_.setMainWindow(&frame);
  connect(&frame, &MainWindow::quitDuringRun, this, [this] { controller_.requestQuit(); });
  // The compile errors keep pointing at their text while the table is
  // edited; an error whose text is deleted goes.
  // Another table's window drops the errors of the last one.
  connect(&frame, &MainWindow::tableWindowOpened, this, [this](DocumentWindow *table) {
    windows_.clearCompileErrors();
    // This connection belongs to one document, so it is made anew for each table window that opens
    // and ends with that document.
    connect(table->view()->document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
              // The positions are moved first, since the new listing works out its lines and
              // columns from them. The relisting does nothing when the output window shows
              // something other than the listing.
              errors_.applyEdit(position, removed, added);
              windows_.relistCompileErrors();
            });
  });
}

void DebugCommands::run(CommandId id) {
  switch (id) {
  case CommandId::ToggleBreakpoint:
    toggleBreakpoint(false);
    return;
  case CommandId::RemoveBreakpoint:
    toggleBreakpoint(true);
    return;
  case CommandId::ShowBreakpoints:
    showBreakpoints();
    return;
  case CommandId::BreakpointCondition:
    if (const TableView *view = frame_.tableView()) {
      editBreakpointCondition(view->caretLine(), &frame_);
    }
    return;
  case CommandId::AddWatch:
    addWatch();
    return;
  case CommandId::QuickWatch:
  case CommandId::PopupQuickWatch:
    quickWatch();
    return;
  case CommandId::AddToWatchWindow:
    addToWatchWindow();
    return;
  case CommandId::DeleteWatch:
    deleteWatch();
    return;
  case CommandId::NextError:
    walkErrors(true);
    return;
  case CommandId::PreviousError:
    walkErrors(false);
    return;
  case CommandId::CheckTable:
    checkTable();
    return;
  case CommandId::InputInContext:
    app_.state.inputInContext = !app_.state.inputInContext;
    windows_.refreshInput();
    return;
  case CommandId::WatchAll:
    app_.state.watchAll = !app_.state.watchAll;
    if (WatchDocument *watch = frame_.watchDocument()) {
      watch->setWatchAll(app_.state.watchAll);
    }
    windows_.refreshWatch();
    return;
  // Commands without a case above go to the run controller, so a new command of this class needs
  // its own case here.
  default:
    controller_.command(id);
    return;
  }
}

// Sets only the fields that depend on errors, watches and the caret. The delete state is filled
// only while the watch window is in front, the pick state only while a table view exists;
// otherwise both keep what the caller put there.
void DebugCommands::describe(CommandContext &context) const {
  context.errorListEmpty = errors_.isEmpty();
  context.inputInContext = app_.state.inputInContext;
  context.watchAll = app_.state.watchAll;
  const DocumentWindow *active = frame_.activeChild();
  if (active != nullptr && active->kind() == WindowKind::Watch) {
    const WatchDocument *watch = frame_.watchDocument();
    context.deleteWatchAllowed = watch->watches().deleteEnabled(active->view()->caretLine() - 1);
  }
  if (const TableView *view = frame_.tableView()) {
    const QTextCursor cursor = view->textCursor();
    const QString line = cursor.block().text().left(132);
    // The selection start counts from the beginning of the document, the pick needs it within the
    // line: a selection at 57 in a block that begins at 50 gives column 7.
    const int column = cursor.selectionStart() - cursor.block().position();
    context.pickFindsName = pickWatchName(line, column, cursor.selectedText()).found();
  }
}

void DebugCommands::toggleBreakpoint(bool removeOnly) {
  TableView *view = frame_.tableView();
  if (view == nullptr) {
    return;
  }
  const int line = view->caretLine();
  // With removeOnly a line without a breakpoint is cleared too, which keeps that command from ever
  // setting one. Otherwise a set line is cleared and an unset one is set.
  if (app_.breakpoints.isSet(line) || removeOnly) {
    app_.breakpoints.clear(line);
  } else {
    app_.breakpoints.set(line);
  }
  view->margin()->redrawLines(line, line);
}

void DebugCommands::showBreakpoints() {
  BreakpointsDialog dialog(app_.breakpoints, app_.messages, &frame_);
  // The condition dialog opened from here is owned by the breakpoints dialog rather than by the
  // main window, so it stacks above the dialog that is still running.
  dialog.setConditionEditor([this, &dialog](int line) { editBreakpointCondition(line, &dialog); });
  app_.dialogs.run(dialog);
  if (TableView *view = frame_.tableView()) {
    view->margin()->redrawLines(-1, -1);
  }
}

// Serves both the menu command and the breakpoints dialog. Cancelling returns before anything is
// stored, so the old condition and the breakpoint's state stay.
void DebugCommands::editBreakpointCondition(int line, QWidget *owner) {
  BreakpointConditionDialog dialog(line, app_.breakpoints.condition(line), owner);
  if (app_.dialogs.run(dialog) != QDialog::Accepted) {
    return;
  }
  app_.breakpoints.setCondition(line, dialog.condition());
  app_.breakpoints.set(line);
  if (TableView *view = frame_.tableView()) {
    view->margin()->redrawLines(line, line);
  }
}

// A watch asked for while the watch window is closed opens the window
// first (with the profile's watches), so the request is never dropped.
void DebugCommands::addWatchAndShow(const QString &name, WatchKind kind) {
  if (frame_.watchDocument() == nullptr) {
    // Opening the watch window may bring it to the front, so the window the user was working in is
    // remembered and made active again.
    DocumentWindow *active = frame_.activeChild();
    frame_.runCommand(CommandId::WindowWatch);
    frame_.mdiArea()->setActiveSubWindow(active);
  }
  // The document is looked up again because the command above may just have created it. The
  // refresh then shows the new watch with the run's present values.
  if (WatchDocument *watch = frame_.watchDocument()) {
    watch->watches().add(name, kind);
    watch->refresh(app_.run);
  }
}

void DebugCommands::addWatch() {
  // The names come from the text in the table window, not from a compiled table, so a watch can be
  // chosen before any run and from unsaved edits.
  const TableNames names = TableNames::fromTableText(windows_.tableText());
  AddWatchDialog dialog(names, &frame_);
  // Accepting the dialog is not enough: without a kind there is nothing to add.
  if (app_.dialogs.run(dialog) == QDialog::Accepted && dialog.kind()) {
    addWatchAndShow(dialog.name(), *dialog.kind());
  }
}

void DebugCommands::quickWatch() {
  TableView *view = frame_.tableView();
  if (view == nullptr) {
    return;
  }
  const WatchNamePick pick = pickWatchName(view->textCursor(), true, app_.messages, view);
  if (!pick.found()) {
    return;
  }
  // The query object is always built, but the dialog gets it only during an active run; at other
  // times it gets a null pointer, as there is no running table to ask.
  EngineWatchQueries engine(app_.run.tableHandle, &app_.run.tableNames, !app_.run.binaryTable);
  QuickWatchDialog dialog(pick.name, pick.kind, app_.run.active() ? &engine : nullptr, &frame_);
  if (app_.dialogs.run(dialog) == QDialog::Accepted) {
    addWatchAndShow(pick.name, pick.kind);
  }
}

void DebugCommands::addToWatchWindow() {
  TableView *view = frame_.tableView();
  if (view == nullptr) {
    return;
  }
  const WatchNamePick pick = pickWatchName(view->textCursor(), true, app_.messages, view);
  if (pick.found()) {
    addWatchAndShow(pick.name, pick.kind);
  }
}

void DebugCommands::deleteWatch() {
  WatchDocument *watch = frame_.watchDocument();
  if (watch == nullptr) {
    return;
  }
  EditView *view = watch->view();
  const int line = view->caretLine() - 1;
  const QString lineText = view->textCursor().block().text().left(kWatchLineLength);
  const DeleteWatchDecision decision = watch->watches().deleteDecision(lineText, line);
  using Action = DeleteWatchDecision::Action;
  // The list entry is removed before its line in the window. Refuse and Nothing return early, so
  // the window's text is changed only when a watch was removed.
  switch (decision.action) {
  case Action::Refuse:
    app_.messages.show({text(StringId::CaptionDebugger), decision.message, MessageIcon::Error,
                        MessageButtons::Ok, nullptr, true});
    return;
  case Action::RemoveStore:
    watch->watches().remove(decision.name, WatchKind::Store);
    break;
  case Action::RemoveSwitch:
    watch->watches().remove(decision.name, WatchKind::Switch);
    break;
  case Action::Nothing:
    return;
  }
  view->deleteLine(line + 1);
  watch->markChangedLines();
  // Deleting the line edits the window's text, but the watches are not a file being edited, so the
  // mark for changes is taken off.
  watch->setModified(false);
}

void DebugCommands::goToCallChainLine(int watchLine) {
  const WatchDocument *watch = frame_.watchDocument();
  DocumentWindow *table = frame_.childWindow(WindowKind::Table);
  if (watch == nullptr || table == nullptr) {
    return;
  }
  const std::optional<int> line =
      callChainTarget(watch->view()->viewText().split(u'\n'), watchLine);
  const QTextBlock block =
      line ? table->view()->document()->findBlockByNumber(*line - 1) : QTextBlock();
  if (!block.isValid()) {
    return;
  }
  table->view()->setTextCursor(QTextCursor(block));
  table->view()->centerCursor();
  frame_.mdiArea()->setActiveSubWindow(table);
  table->view()->setFocus();
}

// The table window must exist; both callers check that before they call.
void DebugCommands::showErrorInTable(int position) {
  DocumentWindow *table = frame_.childWindow(WindowKind::Table);
  if (position < 0) {
    return; // about the whole table: the caret stays where it is
  }
  QTextCursor cursor(table->view()->document());
  // characterCount() includes the closing paragraph mark, so the last valid position is one less:
  // ten characters give a count of 11 and positions 0 to 10. Qt ignores a position outside that
  // range, and the caret would not follow the error.
  cursor.setPosition(std::clamp(position, 0, table->view()->document()->characterCount() - 1));
  table->view()->setTextCursor(cursor);
  table->view()->ensureCursorVisible();
}

void DebugCommands::checkTable() {
  if (!windows_.tableWindowExists()) {
    return;
  }
  // Checks the text as it stands in the window, unsaved edits included. The old entries are
  // dropped before the findings go in, so the list never mixes two checks.
  const TableCheck check = TableCheck::of(windows_.tableText());
  windows_.clearCompileErrors();
  for (const TableFinding &finding : check.findings()) {
    windows_.addFinding(finding);
  }
  if (!errors_.isEmpty()) {
    // The output window is opened first because the listing is written only into an open one. With
    // no findings it is not opened, and the summary alone tells the result.
    windows_.showOutputWindow();
    windows_.listCompileErrors();
  }
  frame_.setMessageText(check.summary());
}

void DebugCommands::walkErrors(bool forward) {
  DocumentWindow *table = frame_.childWindow(WindowKind::Table);
  if (table == nullptr) {
    return;
  }
  const CompileErrorStep step = forward ? nextErrorStep(errors_) : previousErrorStep(errors_);
  // A step without an entry leaves the caret alone, but its text is still shown and the table
  // still comes to the front.
  if (step.entry) {
    showErrorInTable(step.entry->position);
  }
  frame_.setMessageText(step.paneText);
  frame_.mdiArea()->setActiveSubWindow(table);
  table->view()->setFocus();
}

void DebugCommands::goToListedError(int listingLine) {
  DocumentWindow *table = frame_.childWindow(WindowKind::Table);
  // Only the listing's lines stand for entries: a double click in the
  // output file's text selects a word, as in any window.
  const std::optional<CompileError> entry =
      windows_.outputShowsListing() ? errors_.entryAtListingLine(listingLine) : std::nullopt;
  // An entry about the whole table passes this check too: its message is shown and the table
  // activated, while showErrorInTable() leaves the caret in place.
  if (table == nullptr || !entry) {
    return;
  }
  showErrorInTable(entry->position);
  frame_.setMessageText(entry->message);
  frame_.mdiArea()->setActiveSubWindow(table);
  table->view()->setFocus();
}
