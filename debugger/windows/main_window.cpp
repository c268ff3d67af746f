// MainWindow: actions, menus and popups, the status bar, idle processing,
// command dispatch and the toolbar. Saving, closing and the window
// commands are in main_window_files.cpp.
#include "windows/main_window.h"

#include "editor/find_replace.h"
#include "editor/view_printing.h"
#include "platform/path_text.h"
#include "resources/string_table.h"
#include "windows/document_windows.h"
#include "windows/edit_bar.h"
#include "windows/file_commands.h"
#include "windows/input_view.h"
#include "windows/output_view.h"
#include "windows/table_profile.h"
#include "windows/table_view.h"
#include "windows/table_view_choices.h"
#include "windows/watch_view.h"
#include "windows/window_opener.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>

namespace {

// Commands whose actions carry a tick. updateCommandStates() sets the tick on checkable actions
// only, so a toggle command missing from this list would not show its state.
bool isCheckable(CommandId id) {
  switch (id) {
  case CommandId::Animate:
  case CommandId::AnimateMatch:
  case CommandId::ViewToolbar:
  case CommandId::ViewStatusBar:
  case CommandId::SetPrinterFont:
  case CommandId::MirrorDisplayFont:
  case CommandId::WordWrap:
  case CommandId::ViewSyntaxHighlighting:
  case CommandId::InputInContext:
  case CommandId::WatchAll:
  case CommandId::ViewLineNumbers:
  case CommandId::ViewHitCounts:
    return true;
  default:
    return false;
  }
}

// Commands that dispatch() hands to the debug command handler before it tries anything else. A
// command listed here does not reach FileCommands, the window commands, the search box or the
// active view, even when no handler is set.
bool isDebugCommand(CommandId id) {
  switch (id) {
  case CommandId::Go:
  case CommandId::Restart:
  case CommandId::Break:
  case CommandId::AbortProcessing:
  case CommandId::RunToCursor:
  case CommandId::PopupStepToCursor:
  case CommandId::SingleStep:
  case CommandId::SingleStepMatch:
  case CommandId::Animate:
  case CommandId::AnimateMatch:
  case CommandId::ToggleBreakpoint:
  case CommandId::RemoveBreakpoint:
  case CommandId::ShowBreakpoints:
  case CommandId::QuickWatch:
  case CommandId::PopupQuickWatch:
  case CommandId::DeleteWatch:
  case CommandId::AddWatch:
  case CommandId::AddToWatchWindow:
  case CommandId::NextError:
  case CommandId::PreviousError:
  case CommandId::InputInContext:
  case CommandId::WatchAll:
  case CommandId::CheckTable:
    return true;
  case CommandId::BreakpointCondition:
  case CommandId::StepBack:
    return true;
  default:
    return false;
  }
}

// Chooses the menu bar for the active window's kind. The switch has no default, so a compiler that
// checks enum switches can point out a kind added later; None leaves the switch and gets the bar
// for no child.
MenuBarId menuBarFor(WindowKind kind) {
  switch (kind) {
  case WindowKind::Table:
    return MenuBarId::Table;
  case WindowKind::Input:
    return MenuBarId::Input;
  case WindowKind::Output:
    return MenuBarId::Output;
  case WindowKind::Watch:
    return MenuBarId::Watch;
  case WindowKind::None:
    break;
  }
  return MenuBarId::NoChild;
}

} // namespace

MainWindow::MainWindow(AppContext &app) : app_(app), mdi_(new QMdiArea(this)) {
  setWindowTitle(text(StringId::CaptionApp));
  setWindowIcon(QIcon(QStringLiteral(":/zavevuve/icons/zavevuve.svg")));
  setAccessibleName(text(StringId::CaptionApp));
  mdi_->setAccessibleName(QStringLiteral("Document windows"));
  setCentralWidget(mdi_);
  // Each of these helpers is built from the ones before it: the profile and the opener take
  // *windows_, and the opener also takes *profile_, so the order must stay.
  windows_ = std::make_unique<DocumentWindows>(*mdi_, app_.settings, app_.state);
  profile_ = std::make_unique<TableProfile>(app_, *windows_);
  opener_ = std::make_unique<WindowOpener>(app_, *windows_, *profile_, *this);
  files_ = std::make_unique<FileCommands>(*this, app_);
  // The choices get a function rather than a pointer, because the table view changes whenever a
  // table window is closed and another is opened.
  tableViewChoices_ = std::make_unique<TableViewChoices>(app_, [this] { return tableView(); });
  // The actions come first, as the menu bar and the toolbar are both made from them. The two
  // settings must be read before createEditBar(), which passes them to the toolbar.
  createActions();
  createStatusBar();
  buildMenuBar(MenuBarId::NoChild);
  toolbarColor_ = app_.settings.readInt(QStringLiteral("General"), QStringLiteral("Color"), 1);
  toolTips_ = app_.settings.readInt(QStringLiteral("General"), QStringLiteral("ToolTips"), 1);
  createEditBar();
  printing_ = std::make_unique<ViewPrinting>(app_.state.pageSetup, app_.dialogs, this);
  // Connected after the toolbar and the status bar exist, because the slot ends in
  // updateCommandStates(), which reads both. The signal's argument is ignored and the active
  // window is asked for again.
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { onSubWindowActivated(); });
  // Every table window shows its table as the View menu chooses.
  connect(this, &MainWindow::tableWindowOpened, this, [this](DocumentWindow *child) {
    // The cast gives null for a view of another class, which is then left alone.
    if (auto *view = qobject_cast<TableView *>(child->view())) {
      tableViewChoices_->setUp(*view);
    }
  });
  // Idle processing: whenever the event loop (nested ones included) is
  // about to wait, the command states are brought up to date.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [this] { updateCommandStates(); });
  updateCommandStates();
}

MainWindow::~MainWindow() {
  releaseExitSettings();
  // The children go before the frame: nothing may call back into a frame
  // that is half destroyed.
  mdi_->disconnect(this);
  // The dispatcher outlives this window. Qt would cut the connection only in the QObject
  // destructor, after the members are gone, and updateCommandStates() must not run in between.
  // instance() is null when the thread has no dispatcher.
  if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
    dispatcher->disconnect(this);
  }
}

// Makes one action for each command and uses it everywhere: menus, popups and toolbar share it, so
// one setEnabled() or setChecked() shows in all of them. The command values have to run from 0 to
// kCommandCount - 1 without gaps, because the loop counter is cast to CommandId and also indexes
// actions_.
void MainWindow::createActions() {
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    const CommandId id = static_cast<CommandId>(i);
    const CommandInfo &info = commandInfo(id);
    auto *action = new QAction(QString::fromUtf8(info.menuText), this);
    action->setStatusTip(QString::fromUtf8(info.prompt));
    action->setToolTip(QString::fromUtf8(info.toolTip));
    action->setCheckable(isCheckable(id));
    action->setShortcuts(commandKeys(id));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setProperty("commandNumber", info.number);
    connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
    // Adding the action to the window itself keeps its shortcut working while the current menu bar
    // does not contain the command.
    addAction(action);
    actions_[i] = action;
  }
}

// The panes are addressed by index elsewhere: 0 takes the message, run status and prompt, 1 to 3
// are the lock keys, and 4 is the caret line that updateCommandStates() fills in. The names in
// kPaneNames must stay in the same order.
void MainWindow::createStatusBar() {
  static const char *const kPaneNames[] = {"Message", "Caps Lock", "Num Lock", "Scroll Lock",
                                           "Line"};
  // A label without an accessible name of its own gives its text as its
  // name, so a screen reader reads what the pane shows; the description
  // says which pane it is.
  for (int i = 0; i < 5; ++i) {
    auto *label = new QLabel(this);
    label->setAccessibleDescription(QString::fromLatin1(kPaneNames[i]));
    panes_[i] = label;
  }
  panes_[0]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panes_[0]->setText(status_.shown());
  // The stretch of 1 lets the message pane take the width that the permanent panes on the right
  // leave over.
  statusBar()->addWidget(panes_[0], 1);
  // Qt does not report the lock keys' state on every platform: the
  // indicators stay blank where it cannot be known.
  for (int i = 1; i < 4; ++i) {
    panes_[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
    statusBar()->addPermanentWidget(panes_[i]);
  }
  panes_[4]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00001")) + 8);
  panes_[4]->setText(QStringLiteral("00001"));
  statusBar()->addPermanentWidget(panes_[4]);
}

// Replaces the whole menu bar with the layout for `bar`. It is remembered in menuBar_, so that
// onSubWindowActivated() can tell whether a rebuild is needed.
void MainWindow::buildMenuBar(MenuBarId bar) {
  menuBar_ = bar;
  menuBar()->clear();
  recentFileActions_.clear();
  for (const MenuPopup &popup : menuBarLayout(bar)) {
    QMenu *menu = menuBar()->addMenu(QString::fromUtf8(popup.title));
    for (const MenuItem &item : popup.items) {
      if (item.separator) {
        menu->addSeparator();
      } else {
        menu->addAction(action(item.command));
      }
    }
    // Leaving a menu shows the idle prompt again.
    connect(menu, &QMenu::aboutToHide, this, [this] { setPrompt(QString()); });
    // The menu that holds Exit is the one that takes the recent files. It is filled at once and
    // again each time it is about to open, so changes to the list show without rebuilding the bar.
    if (menu->actions().contains(action(CommandId::Exit))) {
      fillRecentFiles(menu);
      connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillRecentFiles(menu); });
    }
  }
}

// Removes the items of the last call and inserts the current list in front of Exit. Everything
// inserted, the separator included, goes into recentFileActions_; an item left out of it would
// stay in the menu and appear twice after the next call.
void MainWindow::fillRecentFiles(QMenu *fileMenu) {
  for (QAction *old : recentFileActions_) {
    fileMenu->removeAction(old);
    // Deletion waits for the event loop, in case the old action is still handling its own signal.
    old->deleteLater();
  }
  recentFileActions_.clear();
  const QStringList &files = app_.state.recentFiles;
  QAction *exit = action(CommandId::Exit);
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString &path = files[i];
    // A single & in a menu text marks the access key, so those in the path are doubled after
    // shortening. If shortening leaves /data/a&b.tab as it is, the first item reads "&1
    // /data/a&&b.tab": the key is 1 and the user sees a&b.
    const QString shown =
        abbreviatePath(path, 40, QDir::homePath()).replace(u'&', QStringLiteral("&&"));
    auto *item = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), fileMenu);
    item->setStatusTip(QStringLiteral("Open this document"));
    item->setToolTip(path);
    item->setEnabled(!debugRunning());
    // The path is captured by value: openRecentFile() may remove the entry from the list that
    // `path` refers to while the handler is still using it.
    connect(item, &QAction::triggered, this, [this, path] { files_->openRecentFile(path); });
    fileMenu->insertAction(exit, item);
    recentFileActions_.push_back(item);
  }
  if (!files.isEmpty()) {
    recentFileActions_.push_back(fileMenu->insertSeparator(exit));
  }
}

// Builds a menu from the shared actions. Their states are brought up to date first, because the
// menu shows whatever the actions hold when it opens. The caller decides how long the menu lives;
// deleting it leaves the actions, which belong to the main window.
QMenu *MainWindow::createPopup(const std::vector<MenuItem> &items, QWidget *parent) {
  updateCommandStates();
  auto *menu = new QMenu(parent);
  for (const MenuItem &item : items) {
    if (item.separator) {
      menu->addSeparator();
    } else {
      menu->addAction(action(item.command));
    }
  }
  return menu;
}

void MainWindow::showPopup(const std::vector<MenuItem> &items, const QPoint &globalPosition) {
  QMenu *menu = createPopup(items, this);
  // popup() returns while the menu is still open, so the menu has to delete itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(globalPosition);
}

// Sets the receiver of the commands named in isDebugCommand(), replacing an earlier one. While it
// is empty those commands do nothing.
void MainWindow::setDebugCommandHandler(std::function<void(CommandId)> handler) {
  debugCommandHandler_ = std::move(handler);
}

// The extension is called each time commandContext() runs, which includes every idle moment, so it
// should be quick and must not depend on a command having been run.
void MainWindow::setCommandContextExtension(std::function<void(CommandContext &)> extension) {
  contextExtension_ = std::move(extension);
}

DocumentWindow *MainWindow::childWindow(WindowKind kind) const { return windows_->window(kind); }

DocumentWindow *MainWindow::activeChild() const { return windows_->active(); }

// Null when no table window is open, and also when its document is of another class. The other
// document getters and tableView() work the same way, so callers have to test the result.
TableDocument *MainWindow::tableDocument() const {
  return windows_->table() ? qobject_cast<TableDocument *>(windows_->table()->document()) : nullptr;
}
InputDocument *MainWindow::inputDocument() const {
  return windows_->input() ? qobject_cast<InputDocument *>(windows_->input()->document()) : nullptr;
}
OutputDocument *MainWindow::outputDocument() const {
  return windows_->output() ? qobject_cast<OutputDocument *>(windows_->output()->document())
                            : nullptr;
}
TableView *MainWindow::tableView() const {
  return windows_->table() ? qobject_cast<TableView *>(windows_->table()->view()) : nullptr;
}
WatchDocument *MainWindow::watchDocument() const {
  return windows_->watch() ? qobject_cast<WatchDocument *>(windows_->watch()->document()) : nullptr;
}

bool MainWindow::applySavedPlacement(DocumentWindow *child) {
  return windows_->applySavedPlacement(child);
}

void MainWindow::activate(DocumentWindow *child) { windows_->activate(child); }

void MainWindow::tileWindows(bool keepMaximized) { windows_->tile(keepMaximized); }

void MainWindow::cascadeWindows() { windows_->cascade(); }

void MainWindow::stackByPlace() { windows_->stackByPlace(); }

bool MainWindow::debugRunning() const { return app_.run.active() && !closingDuringRun_; }

// Collects what computeCommandStates() needs to decide which commands are enabled and ticked. The
// fields about the active window are filled in last and keep their defaults when there is no
// active child or it has no view.
CommandContext MainWindow::commandContext() const {
  CommandContext c;
  // A run the user chose to end by closing the program holds no command.
  c.runState = closingDuringRun_ ? RunState::Idle : app_.run.state();
  c.stepMode = app_.run.stepMode;
  c.stopInReplacement = app_.run.stopInReplacement;
  c.stopNumber = app_.run.stopNumber;
  c.tableWindowOpen = windows_->table() != nullptr;
  // A child widget of a hidden frame reports itself as not visible. Before the frame is shown the
  // toolbar therefore counts as visible, and the status bar below is treated alike.
  c.toolbarVisible = editBar_->isVisible() || !isVisible();
  c.searchBoxHasFocus = editBar_->searchBox()->hasFocus();
  c.statusBarVisible = statusBar()->isVisible() || !isVisible();
  c.clipboardHasText =
      QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasText();
  tableViewChoices_->describe(c);
  if (contextExtension_) {
    // Runs before the active window's fields are written, so with an active view a value the
    // extension gives to one of those is overwritten below.
    contextExtension_(c);
  }
  const DocumentWindow *child = activeChild();
  if (child == nullptr || child->view() == nullptr) {
    return c;
  }
  const EditView *view = child->view();
  c.activeKind = child->kind();
  c.activeModified = child->document()->isModified();
  c.activeHasText = !view->document()->isEmpty();
  c.activeHasSelection = view->textCursor().hasSelection();
  c.activeCanUndo = view->document()->isUndoAvailable();
  c.activeCanRedo = view->document()->isRedoAvailable();
  c.activeReadOnly = view->isReadOnly();
  c.activeWordWrap = view->wordWrap();
  c.activePrinterFont = view->hasPrinterFont();
  return c;
}

// Brings actions, line pane and caption in step with the program's state. It runs whenever the
// event loop is about to wait and around each command, so it must stay cheap and must not open a
// dialog or run a command.
void MainWindow::updateCommandStates() {
  states_ = computeCommandStates(commandContext());
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    actions_[i]->setEnabled(states_[i].enabled);
    if (actions_[i]->isCheckable()) {
      // Qt flips a checkable action itself when it is triggered; this puts back the computed
      // state. setChecked() does not emit triggered(), so no command runs from here.
      actions_[i]->setChecked(states_[i].checked);
    }
  }
  const DocumentWindow *child = activeChild();
  if (child != nullptr && child->view() != nullptr) {
    panes_[4]->setText(
        QStringLiteral("%1").arg(child->view()->caretLine(), 5, 10, QLatin1Char('0')));
    panes_[4]->setEnabled(true);
  } else {
    panes_[4]->setEnabled(false);
  }
  QString caption = text(StringId::CaptionApp);
  if (child != nullptr && child->document() != nullptr) {
    caption += QStringLiteral(" - ") + child->document()->title();
  }
  if (windowTitle() != caption) {
    setWindowTitle(caption);
  }
}

void MainWindow::runCommand(CommandId id) {
  // The states are computed again just before a command runs, so a key
  // never runs a command that is disabled at this moment.
  updateCommandStates();
  if (!states_[commandIndex(id)].enabled) {
    return;
  }
  dispatch(id);
  // The command may have changed what is allowed, so the states are renewed at once instead of at
  // the next idle moment.
  updateCommandStates();
}

// Offers the command to one handler after another and stops at the first that takes it: debug
// handler, FileCommands, window commands, search box, active view. The search box has to come
// before the view, or Copy pressed in the box would copy from the document.
void MainWindow::dispatch(CommandId id) {
  if (isDebugCommand(id)) {
    if (debugCommandHandler_) {
      debugCommandHandler_(id);
    }
    return;
  }
  if (files_->run(id) || runWindowCommand(id)) {
    return;
  }
  if (!routeToSearchBox(id)) {
    routeToView(id);
  }
}

// The Window, View and Options commands the main window carries itself;
// false for any other.
bool MainWindow::runWindowCommand(CommandId id) {
  switch (id) {
  case CommandId::WindowInput:
    onWindowInput();
    return true;
  case CommandId::WindowChangeFile:
    showTableWindow();
    return true;
  case CommandId::WindowOutput:
    onWindowOutput();
    return true;
  case CommandId::WindowWatch:
    onWindowWatch();
    return true;
  case CommandId::Tile:
    tileWindows();
    return true;
  case CommandId::Cascade:
    cascadeWindows();
    return true;
  case CommandId::NextPane:
    // The menu bar follows through subWindowActivated, so nothing more is needed here.
    mdi_->activateNextSubWindow();
    return true;
  case CommandId::PreviousPane:
    mdi_->activatePreviousSubWindow();
    return true;
  case CommandId::SetFont:
    onSetFont(false);
    return true;
  case CommandId::SetFontAllWindows:
    onSetFont(true);
    return true;
  case CommandId::SetAnimateDelay:
    onSetAnimateDelay();
    return true;
  case CommandId::About:
    onAbout();
    return true;
  case CommandId::ViewStatusBar:
    statusBar()->setVisible(!statusBar()->isVisible());
    return true;
  case CommandId::ViewToolbar:
    editBar_->setVisible(!editBar_->isVisible());
    return true;
  case CommandId::ViewSyntaxHighlighting:
  case CommandId::ViewLineNumbers:
  case CommandId::ViewHitCounts:
  case CommandId::ClearHitCounts:
    return tableViewChoices_->run(id);
  case CommandId::FocusSearchBox:
    // The old text is selected along with the focus, so typing replaces it.
    editBar_->searchBox()->setFocus(Qt::ShortcutFocusReason);
    editBar_->searchBox()->lineEdit()->selectAll();
    return true;
  default:
    return false;
  }
}

// Last stop for a command: the editing, search and print commands act on the active window's view.
// With no active view, or for a command not listed, nothing happens.
void MainWindow::routeToView(CommandId id) {
  DocumentWindow *child = activeChild();
  EditView *view = child ? child->view() : nullptr;
  if (view == nullptr) {
    return;
  }
  switch (id) {
  case CommandId::Undo:
    view->undo();
    break;
  case CommandId::Redo:
    view->redo();
    break;
  case CommandId::Cut:
    view->cut();
    break;
  case CommandId::Copy:
    view->copy();
    break;
  case CommandId::Paste:
    view->paste();
    break;
  case CommandId::Delete:
    // textCursor() returns a copy, but removing through it edits the document itself. Without a
    // selection nothing is removed.
    view->textCursor().removeSelectedText();
    break;
  case CommandId::SelectAll:
    view->selectAll();
    break;
  case CommandId::WordWrap:
    view->onToggleWordWrap();
    break;
  case CommandId::SetTabStops:
    view->onSetTabStops();
    break;
  case CommandId::SetPrinterFont:
    view->onSetPrinterFont();
    break;
  case CommandId::MirrorDisplayFont:
    view->onMirrorDisplayFont();
    break;
  case CommandId::Find:
    find_->find(*view);
    break;
  case CommandId::FindNext:
    // When findNext() returns false, the command falls back to Find.
    if (!find_->findNext(*view)) {
      find_->find(*view);
    }
    break;
  case CommandId::Replace:
    find_->replace(*view);
    break;
  case CommandId::GoTo:
    find_->goTo(*view);
    break;
  case CommandId::Print:
    printing_->print(*view, {child->document()->path(), child->document()->title()});
    break;
  case CommandId::PrintPreview:
    printing_->preview(*view, {child->document()->path(), child->document()->title()});
    break;
  default:
    break;
  }
}

void MainWindow::onSubWindowActivated() {
  const DocumentWindow *child = activeChild();
  const MenuBarId bar = menuBarFor(child ? child->kind() : WindowKind::None);
  // Going from one window to another of the same kind keeps the menus; they are rebuilt only when
  // a different bar is needed. When the last window goes, activeChild() is null and the bar for no
  // child comes back.
  if (bar != menuBar_) {
    buildMenuBar(bar);
  }
  updateCommandStates();
}

// Creates the toolbar and the search object that works with its search box. The toolbar must exist
// first, since setSearchBox() and the connections below use its box. FindReplace gets a function
// for the current view, as the active window changes during its life.
void MainWindow::createEditBar() {
  editBar_ = new EditBar([this](CommandId id) { return action(id); }, app_.messages,
                         toolbarColor_ != 0, toolTips_ != 0, this);
  addToolBar(Qt::TopToolBarArea, editBar_);
  find_ = std::make_unique<FindReplace>(app_.messages, app_.dialogs, this, [this] {
    const DocumentWindow *child = activeChild();
    return static_cast<QPlainTextEdit *>(child ? child->view() : nullptr);
  });
  find_->setSearchBox(editBar_->searchBox());
  find_->setStatusReporter([this](const QString &message) { setMessageText(message); });
  find_->loadHistories(app_.settings);
  connect(editBar_->searchBox(), &SearchBox::searchRequested, this,
          [this](const QString &text) { find_->searchFromBox(text); });
  connect(editBar_->searchBox(), &SearchBox::leaveRequested, this, [this] {
    // With no window open there is no view to take the focus, so it stays where it is.
    if (DocumentWindow *child = activeChild(); child && child->view()) {
      child->view()->setFocus();
    }
  });
}

// Copy, Cut and Paste act on the search box while it has the focus.
bool MainWindow::routeToSearchBox(CommandId id) {
  QLineEdit *box = editBar_->searchBox()->lineEdit();
  // Without the focus in the box the command is left for routeToView(). With it, only the three
  // clipboard commands are taken, and others such as Undo still go to the active view.
  if (!editBar_->searchBox()->hasFocus()) {
    return false;
  }
  switch (id) {
  case CommandId::Copy:
    box->copy();
    return true;
  case CommandId::Cut:
    box->cut();
    return true;
  case CommandId::Paste:
    box->paste();
    return true;
  default:
    return false;
  }
}

void MainWindow::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  // Sizes set before the frame is shown do not rearrange the windows. Afterwards a tiled or
  // cascaded arrangement is laid out again for the new size, and with any other the windows stay
  // where they are.
  if (!isVisible()) {
    return;
  }
  if (app_.state.arrangement == Arrangement::Tiled) {
    tileWindows(true);
  } else if (app_.state.arrangement == Arrangement::Cascaded) {
    cascadeWindows();
  }
}

bool MainWindow::event(QEvent *event) {
  // Hovering over an action sends its prompt as this event. Handling it here puts the text into
  // the message pane; QMainWindow would show it as a temporary message over the status bar's own
  // widgets.
  if (event->type() == QEvent::StatusTip) {
    setPrompt(static_cast<QStatusTipEvent *>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

// Message, run status and prompt are kept side by side in status_, and shown() gives the text for
// the pane. Each of the three setters must write the pane again after changing its part.
void MainWindow::setMessageText(const QString &message) {
  status_.setMessage(message);
  panes_[0]->setText(status_.shown());
}

void MainWindow::setInputPosition(const QString &position) {
  // The pane is made on the first call, so a session that reports no position has none. An empty
  // position hides it but keeps it for the next one.
  if (inputPositionPane_ == nullptr) {
    inputPositionPane_ = new QLabel(this);
    inputPositionPane_->setAccessibleDescription(QStringLiteral("Input position"));
    inputPositionPane_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->insertPermanentWidget(1, inputPositionPane_); // after the message pane
  }
  inputPositionPane_->setText(position);
  inputPositionPane_->setVisible(!position.isEmpty());
}

void MainWindow::setRunStatus(const QString &status) {
  status_.setRunStatus(status);
  panes_[0]->setText(status_.shown());
}

void MainWindow::setPrompt(const QString &prompt) {
  status_.setPrompt(prompt);
  panes_[0]->setText(status_.shown());
}
// Reads the label itself, so the result is what the pane shows now, which may be a prompt or run
// status and not the last message set.
QString MainWindow::messageText() const { return panes_[0]->text(); }
