// CMainFrame: actions, menus, status bar, idle processing and the window,
// file, font and view commands of the main window.
#include "main_frame.h"

#include "about_dialog.h"
#include "animate_delay_dialog.h"
#include "edit_bar.h"
#include "find_replace.h"
#include "view_printing.h"
#include "input_window.h"
#include "line_tracking.h"
#include "output_window.h"
#include "profile_path.h"
#include "recent_files.h"
#include "startup_paths.h"
#include "string_table.h"
#include "table_window.h"
#include "watch_window.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>

namespace {

// The commands whose actions carry a check mark. updateCommandStates sets the mark only on these,
// so a toggle command left out here would show no state in the menus.
bool isCheckable(CommandId id) {
  switch (id) {
  case CommandId::Animate:
  case CommandId::AnimateMatch:
  case CommandId::ViewToolbar:
  case CommandId::ViewStatusBar:
  case CommandId::SetPrinterFont:
  case CommandId::MirrorDisplayFont:
  case CommandId::WordWrap:
    return true;
  default:
    return false;
  }
}

// The commands that dispatch hands to the debug command handler. One listed here does not reach
// the switch in dispatch, the search box or the view, even while no handler is set.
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
    return true;
  default:
    return false;
  }
}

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

const QString kSettings = QStringLiteral("Settings");

} // namespace

// The order matters: the menu bar and the edit bar look up actions, so createActions comes first.
// The command states ask the edit bar for its visibility and focus, so it has to exist before
// updateCommandStates can run, whether from the connections below or from the direct call at the
// end.
CMainFrame::CMainFrame(AppContext &app) : app_(app), mdi_(new QMdiArea(this)) {
  setWindowTitle(text(StringId::CaptionApp));
  setWindowIcon(QIcon(QStringLiteral(":/zavevuve/icons/zavevuve.svg")));
  setAccessibleName(text(StringId::CaptionApp));
  mdi_->setAccessibleName(QStringLiteral("Document windows"));
  setCentralWidget(mdi_);
  createActions();
  createStatusBar();
  buildMenuBar(MenuBarId::NoChild);
  // Both values are read before createEditBar, which passes them to the bar. A missing key gives
  // 1, which turns the option on; 0 turns it off.
  toolbarColor_ = app_.settings.readInt(QStringLiteral("General"), QStringLiteral("Color"), 1);
  toolTips_ = app_.settings.readInt(QStringLiteral("General"), QStringLiteral("ToolTips"), 1);
  createEditBar();
  printing_ = std::make_unique<ViewPrinting>(app_.state.pageSetup, app_.dialogs, this);
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { onSubWindowActivated(); });
  // Idle processing: whenever the event loop (nested ones included) is
  // about to wait, the command states are brought up to date.
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [this] { updateCommandStates(); });
  updateCommandStates();
}

CMainFrame::~CMainFrame() {
  // The children go before the frame: nothing may call back into a frame
  // that is half destroyed.
  mdi_->disconnect(this);
  // The frame is cut off from the dispatcher so that aboutToBlock cannot start updateCommandStates
  // during the destruction. instance() is null when the dispatcher has gone first.
  if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
    dispatcher->disconnect(this);
  }
}

// Makes one action for each command, stored under the command's enum value; the CommandId values
// must therefore run from 0 to kCommandCount - 1 without gaps. The frame owns the actions, and
// menus, popups and the edit bar share them, so setting the state of one action changes it
// wherever it is shown.
void CMainFrame::createActions() {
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
    // Adding the action to the frame itself keeps its shortcut working while the current menu bar
    // has no item for it.
    addAction(action);
    actions_[i] = action;
  }
}

void CMainFrame::createStatusBar() {
  static const char *const kPaneNames[] = {"Message", "Caps Lock", "Num Lock", "Scroll Lock",
                                           "Line"};
  // The pane numbers are used elsewhere: 0 holds the message, 1 to 3 the lock keys, and 4 the
  // caret line that updateCommandStates writes.
  for (int i = 0; i < 5; ++i) {
    auto *label = new QLabel(this);
    label->setAccessibleName(QString::fromLatin1(kPaneNames[i]));
    panes_[i] = label;
  }
  panes_[0]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panes_[0]->setText(text(StringId::Ready));
  statusBar()->addWidget(panes_[0], 1);
  // Qt does not report the lock keys' state on every platform: the
  // indicators stay blank where it cannot be known.
  for (int i = 1; i < 4; ++i) {
    // The lock panes are as wide as their longest label plus a margin, so that they take the same
    // room whether blank or filled.
    panes_[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
    statusBar()->addPermanentWidget(panes_[i]);
  }
  panes_[4]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00001")) + 8);
  panes_[4]->setText(QStringLiteral("00001"));
  statusBar()->addPermanentWidget(panes_[4]);
}

// Fills the menu bar for one kind of window. Clearing the bar only takes the old menus off it; the
// command actions belong to the frame and are put into the new menus again.
void CMainFrame::buildMenuBar(MenuBarId bar) {
  menuBar_ = bar;
  menuBar()->clear();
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
    connect(menu, &QMenu::aboutToHide, this, [this] { setMessageText(text(StringId::Ready)); });
  }
}

void CMainFrame::setDebugCommandHandler(std::function<void(CommandId)> handler) {
  debugCommandHandler_ = std::move(handler);
}

// The extension is called each time a command context is built, thus also whenever the event loop
// is about to wait, so it has to be quick.
void CMainFrame::setCommandContextExtension(std::function<void(CommandContext &)> extension) {
  contextExtension_ = std::move(extension);
}

CVDMDIChildWnd *CMainFrame::childWindow(WindowKind kind) const {
  switch (kind) {
  case WindowKind::Table:
    return table_;
  case WindowKind::Input:
    return input_;
  case WindowKind::Output:
    return output_;
  case WindowKind::Watch:
    return watch_;
  case WindowKind::None:
    break;
  }
  return nullptr;
}

CVDMDIChildWnd *CMainFrame::activeChild() const {
  return qobject_cast<CVDMDIChildWnd *>(mdi_->activeSubWindow());
}

CVltDoc *CMainFrame::tableDocument() const {
  // The cast holds because table_ is set only from a window of kind Table, and openTableWindow and
  // newTableWindow both give that kind a CVltDoc. The three getters below rest on the same pairing
  // of kind and document class.
  return table_ ? static_cast<CVltDoc *>(table_->document()) : nullptr;
}
CInDoc *CMainFrame::inputDocument() const {
  return input_ ? static_cast<CInDoc *>(input_->document()) : nullptr;
}
COutDoc *CMainFrame::outputDocument() const {
  return output_ ? static_cast<COutDoc *>(output_->document()) : nullptr;
}
CWatDoc *CMainFrame::watchDocument() const {
  return watch_ ? static_cast<CWatDoc *>(watch_->document()) : nullptr;
}

bool CMainFrame::debugRunning() const { return app_.run.running; }

// Gathers what computeCommandStates needs to know. With no active window, or one without a view,
// the fields whose names start with active keep their defaults.
CommandContext CMainFrame::commandContext() const {
  CommandContext c;
  c.running = app_.run.running;
  c.goRequested = app_.run.goRequested;
  c.animate = app_.run.animate;
  c.stopInReplacement = app_.run.stopInReplacement;
  c.tableWindowOpen = table_ != nullptr;
  // A child widget reports itself invisible as long as the frame is not shown. The bar counts as
  // visible then, so that its menu item does not lose its check mark before the window appears.
  // The status bar below is treated alike.
  c.toolbarVisible = editBar_->isVisible() || !isVisible();
  c.searchBoxHasFocus = editBar_->searchBox()->hasFocus();
  c.statusBarVisible = statusBar()->isVisible() || !isVisible();
  c.clipboardHasText =
      QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasText();
  // The extension runs before the fields of the active window are filled in, so what it writes to
  // those is replaced when a window is active.
  if (contextExtension_) {
    contextExtension_(c);
  }
  const CVDMDIChildWnd *child = activeChild();
  if (child == nullptr || child->view() == nullptr) {
    return c;
  }
  const CEEditView *view = child->view();
  c.activeKind = child->kind();
  c.activeModified = child->document()->isModified();
  c.activeHasText = !view->document()->isEmpty();
  c.activeHasSelection = view->textCursor().hasSelection();
  c.activeCanUndo = view->document()->isUndoAvailable();
  c.activeReadOnly = view->isReadOnly();
  c.activeWordWrap = view->wordWrap();
  c.activePrinterFont = view->hasPrinterFont();
  return c;
}

// Brings actions, line pane and caption up to date. It runs each time the event loop is about to
// wait and around each command, so it should stay cheap and must not open dialogs or start a
// nested event loop.
void CMainFrame::updateCommandStates() {
  states_ = computeCommandStates(commandContext());
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    actions_[i]->setEnabled(states_[i].enabled);
    // Qt flips a checkable action by itself when it is triggered. Setting the mark from the
    // computed state corrects that when the command did not change anything. setChecked does not
    // emit triggered, so no command runs from here.
    if (actions_[i]->isCheckable()) {
      actions_[i]->setChecked(states_[i].checked);
    }
  }
  const CVDMDIChildWnd *child = activeChild();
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
  // The title is compared first, since this code runs at each wait of the event loop and the
  // caption seldom changes.
  if (windowTitle() != caption) {
    setWindowTitle(caption);
  }
}

void CMainFrame::runCommand(CommandId id) {
  // The states are computed again just before a command runs, so a key
  // never runs a command that is disabled at this moment.
  updateCommandStates();
  if (!states_[commandIndex(id)].enabled) {
    return;
  }
  dispatch(id);
  // The second update shows the effect of the command at once, without waiting for the next idle
  // moment.
  updateCommandStates();
}

// Tries the receivers in a fixed order: the debug handler, the frame's own commands, the search
// box, and last the active view. A command that none of them takes is dropped silently. Callers go
// through runCommand, which checks that the command is enabled; there is no such check here.
void CMainFrame::dispatch(CommandId id) {
  if (isDebugCommand(id)) {
    if (debugCommandHandler_) {
      debugCommandHandler_(id);
    }
    return;
  }
  switch (id) {
  case CommandId::NewVelTable:
    onNewVelTable();
    return;
  case CommandId::OpenVelTable:
    onOpenVelTable();
    return;
  case CommandId::SetInputFile:
    onSetInputFile();
    return;
  case CommandId::SetOutputFile:
    onSetOutputFile();
    return;
  case CommandId::FileOpen:
    onFileOpen();
    return;
  case CommandId::Save:
    if (CVDMDIChildWnd *child = activeChild()) {
      // The result can be ignored here: saveDocument has already told the user of a failure, and
      // nothing that follows depends on it.
      saveDocument(*child);
    }
    return;
  case CommandId::Exit:
    // Goes through closeEvent, so leaving by the menu asks the same questions as closing the
    // window.
    close();
    return;
  case CommandId::WindowInput:
    onWindowInput();
    return;
  case CommandId::WindowChangeFile:
    onWindowChangeFile();
    return;
  case CommandId::WindowOutput:
    onWindowOutput();
    return;
  case CommandId::WindowWatch:
    onWindowWatch();
    return;
  case CommandId::Tile:
    tileWindows();
    return;
  case CommandId::Cascade:
    cascadeWindows();
    return;
  case CommandId::NextPane:
    mdi_->activateNextSubWindow();
    return;
  case CommandId::PreviousPane:
    mdi_->activatePreviousSubWindow();
    return;
  case CommandId::SetFont:
    onSetFont(false);
    return;
  case CommandId::SetFontAllWindows:
    onSetFont(true);
    return;
  case CommandId::SetAnimateDelay:
    onSetAnimateDelay();
    return;
  case CommandId::About:
    onAbout();
    return;
  case CommandId::ViewStatusBar:
    statusBar()->setVisible(!statusBar()->isVisible());
    return;
  case CommandId::ViewToolbar:
    editBar_->setVisible(!editBar_->isVisible());
    return;
  case CommandId::PageSetup:
    printing_->pageSetup();
    return;
  case CommandId::PrintSetup:
    printing_->printSetup();
    return;
  case CommandId::FocusSearchBox:
    editBar_->searchBox()->setFocus(Qt::ShortcutFocusReason);
    editBar_->searchBox()->lineEdit()->selectAll();
    return;
  default:
    if (!routeToSearchBox(id)) {
      routeToView(id);
    }
    return;
  }
}

// Carries out the commands that act on the text of the active window. Without an active view
// nothing happens.
void CMainFrame::routeToView(CommandId id) {
  CVDMDIChildWnd *child = activeChild();
  CEEditView *view = child ? child->view() : nullptr;
  if (view == nullptr) {
    return;
  }
  switch (id) {
  case CommandId::Undo:
    view->undo();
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
    // textCursor() returns a copy, but an edit through it changes the document. With no selection
    // nothing is deleted.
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
    // When findNext returns false, the command falls back to Find on the same view.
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
    // The temporary PrintedDocument lives until preview returns, which is long enough for the page
    // drawing function there that keeps a reference to it.
    printing_->preview(*view, {child->document()->path(), child->document()->title()});
    break;
  default:
    break;
  }
}

// ---- Document windows ----------------------------------------------------

CVDMDIChildWnd *CMainFrame::addChild(WindowKind kind, CTextDoc *document, CEEditView *view) {
  auto *child = new CVDMDIChildWnd(kind, document, view, *this);
  view->setAccessibleName(document->title());
  // With the view as context object the connection ends when the view is destroyed, so the lambda
  // cannot touch a view that is gone.
  connect(document, &CTextDoc::titleChanged, view,
          [view, document] { view->setAccessibleName(document->title()); });
  mdi_->addSubWindow(child);
  // The pointer is set before show(), because showing can activate the window, and the command
  // states then computed depend on table_ being set.
  rememberChild(child);
  child->show();
  return child;
}

// The frame knows one window of each kind. A second one of the same kind would take the place of
// the first here, so callers close the old window or reuse it before they open another.
void CMainFrame::rememberChild(CVDMDIChildWnd *child) {
  switch (child->kind()) {
  case WindowKind::Table:
    table_ = child;
    break;
  case WindowKind::Input:
    input_ = child;
    break;
  case WindowKind::Output:
    output_ = child;
    break;
  case WindowKind::Watch:
    watch_ = child;
    break;
  case WindowKind::None:
    break;
  }
}

// Puts a window back where the settings say it was, under the same key that childClosing writes.
// If the stored text yields no placement, the window stays as it is.
void CMainFrame::applySavedPlacement(CVDMDIChildWnd *child) {
  if (child == nullptr) {
    return;
  }
  const std::optional<WindowPlacement> placement =
      parsePlacement(app_.settings.readString(kSettings, child->placementKey()));
  if (placement) {
    child->applyPlacement(*placement);
  }
}

CVDMDIChildWnd *CMainFrame::openWatchWindow() {
  auto *document = new CWatDoc;
  auto *view = new CWatVw(app_.edit);
  connect(view, &CWatVw::popupRequested, this,
          [this](const QPoint &at) { showPopup(watchPopupItems(), at); });
  CVDMDIChildWnd *child = addChild(WindowKind::Watch, document, view);
  // childClosing writes the watches to this profile when the watch window closes alone, so opening
  // it again brings them back. A new table has no profile path, and then nothing is read.
  if (!app_.state.profilePath.isEmpty()) {
    document->readWatches(IniFile(app_.state.profilePath));
  }
  document->refresh(app_.run);
  return child;
}

CVDMDIChildWnd *CMainFrame::openOutputWindow() {
  auto *document = new COutDoc;
  auto *view = new COutVw(app_.edit);
  connect(view, &COutVw::lineDoubleClicked, this, &CMainFrame::outputLineDoubleClicked);
  // The title is set before addChild, which takes it as the accessible name of the view; later
  // changes follow through titleChanged.
  document->updateTitle(app_.state.outputPath);
  CVDMDIChildWnd *child = addChild(WindowKind::Output, document, view);
  document->loadFromFile(app_.state.outputPath);
  return child;
}

CVDMDIChildWnd *CMainFrame::openInputWindow() {
  auto *document = new CInDoc;
  auto *view = new CInVw(app_.edit);
  CVDMDIChildWnd *child = addChild(WindowKind::Input, document, view);
  // The window is made first, since refreshFromFile writes into the document's view. The title
  // comes after the loading because inputPath may change on the way: the user can pick another
  // file, or cancel, which empties it.
  document->refreshFromFile(app_.state.inputPath, app_.dialogs);
  document->updateTitle(app_.state.inputPath);
  return child;
}

// Opens a table together with its profile, or returns null when the file cannot be opened; the
// message is left to the caller. An earlier table window has to be closed before this call, since
// closing it saves and clears the breakpoints and watches that are loaded here.
CVDMDIChildWnd *CMainFrame::openTableWindow(const QString &path) {
  auto *document = new CVltDoc;
  auto *view = createTableView();
  document->attachView(view);
  if (!document->open(path)) {
    // No window has taken over the document and the view yet, so both are deleted by hand.
    delete document;
    delete view;
    return nullptr;
  }
  document->updateTitle();
  addRecentFile(app_.state.recentFiles, path);
  // Line tracking starts when the text of the file is in place, so that the loading is not among
  // the changes it sees.
  view->startLineTracking();
  CVDMDIChildWnd *child = addChild(WindowKind::Table, document, view);
  loadTableProfile(path);
  // Sent last, so that receivers find table_, the profile path, the breakpoints and the watches
  // already set for the new table.
  Q_EMIT tableWindowOpened(child);
  return child;
}

CVDMDIChildWnd *CMainFrame::newTableWindow() {
  auto *document = new CVltDoc;
  auto *view = createTableView();
  document->attachView(view);
  document->updateTitle();
  view->startLineTracking();
  // With no profile path nothing is read from or written to a profile for this table, as
  // saveTableProfile and the watch window both test for the empty path.
  app_.state.profilePath.clear();
  CVDMDIChildWnd *child = addChild(WindowKind::Table, document, view);
  Q_EMIT tableWindowOpened(child);
  return child;
}

// Makes the profile of this table the current one. The breakpoints are emptied first, so that none
// of another table remain among those read. If the watch window is closed, its watches are read
// later, by openWatchWindow, from the path set here.
void CMainFrame::loadTableProfile(const QString &tablePath) {
  app_.state.profilePath = profilePathFor(tablePath);
  const IniFile profile(app_.state.profilePath);
  app_.breakpoints.clearAll();
  app_.breakpoints.readProfile(profile);
  if (CWatDoc *watch = watchDocument()) {
    watch->readWatches(profile);
    watch->refresh(app_.run);
  }
}

// Writes first and clears afterwards; the other way round empty lists would be saved. When the
// watch window is closed, childClosing has already written its watches, and only the breakpoints
// are left to write.
void CMainFrame::saveTableProfile() {
  if (!app_.state.profilePath.isEmpty()) {
    IniFile profile(app_.state.profilePath);
    if (CWatDoc *watch = watchDocument()) {
      watch->writeWatches(profile);
    }
    app_.breakpoints.writeProfile(profile);
  }
  app_.breakpoints.clearAll();
  if (CWatDoc *watch = watchDocument()) {
    watch->clearWatches();
    watch->refresh(app_.run);
  }
  // The path is emptied after the lists are saved. In closeEvent the watch window closes after the
  // table: it finds no path then, and so does not write the list emptied above over the watches
  // just saved.
  app_.state.profilePath.clear();
}

CVltVw *CMainFrame::createTableView() {
  auto *view = new CVltVw(app_.edit, app_.breakpoints, app_.run);
  connect(view, &CVltVw::popupRequested, this, [this](const QPoint &at) {
    // The table is made active before the popup is built, since both the states of the popup's
    // items and the view that commands act on come from the active window.
    if (table_ != nullptr) {
      mdi_->setActiveSubWindow(table_);
    }
    showPopup(tablePopupItems(), at);
  });
  return view;
}

QMenu *CMainFrame::createPopup(const std::vector<MenuItem> &items, QWidget *parent) {
  // The items show the shared actions, so the states are refreshed before the menu is filled.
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

void CMainFrame::showPopup(const std::vector<MenuItem> &items, const QPoint &globalPosition) {
  QMenu *menu = createPopup(items, this);
  // popup() returns while the menu is still open, so the menu has to delete itself on closing. The
  // actions in it belong to the frame and remain.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(globalPosition);
}

void CMainFrame::activate(CVDMDIChildWnd *child) {
  if (child == nullptr) {
    return;
  }
  if (child->isMinimized()) {
    child->showNormal();
  }
  mdi_->setActiveSubWindow(child);
}

// Lays the open windows out in a grid without gaps in the order table, input, watch, output. Up to
// three windows stand in one column; four make two columns and two rows, with table and input on
// top. The arrangement is recorded even when no window is open, since resizeEvent goes by it
// later.
void CMainFrame::tileWindows(bool keepMaximized) {
  app_.state.arrangement = Arrangement::Tiled;
  QList<CVDMDIChildWnd *> order;
  for (CVDMDIChildWnd *child : {table_.data(), input_.data(), watch_.data(), output_.data()}) {
    if (child != nullptr) {
      order.append(child);
    }
  }
  if (order.isEmpty()) {
    return;
  }
  CVDMDIChildWnd *active = activeChild();
  const QRect area = mdi_->viewport()->rect();
  const int count = int(order.size());
  const int columns = count > 3 ? 2 : 1;
  const int rows = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    CVDMDIChildWnd *child = order[i];
    // On a resize of the frame a maximized window stays maximized. It still counts in the grid, so
    // its cell is left free.
    if (keepMaximized && child->isMaximized()) {
      continue;
    }
    if (child->isMaximized() || child->isMinimized()) {
      // Brought back to normal first, so that the geometry set below applies to a window that is
      // neither maximized nor minimized.
      child->showNormal();
    }
    const int row = i / columns;
    const int column = i % columns;
    // Whole-number division leaves the remainder unused at the edge: 801 pixels in two columns
    // give 400 each and one pixel over.
    const int width = area.width() / columns;
    const int height = area.height() / rows;
    child->setGeometry(column * width, row * height, width, height);
  }
  // Restoring windows can move the activation, so the window that was active before is made active
  // again.
  if (active != nullptr) {
    mdi_->setActiveSubWindow(active);
  }
}

void CMainFrame::cascadeWindows() {
  app_.state.arrangement = Arrangement::Cascaded;
  mdi_->cascadeSubWindows();
}

void CMainFrame::onSubWindowActivated() {
  const CVDMDIChildWnd *child = activeChild();
  const MenuBarId bar = menuBarFor(child ? child->kind() : WindowKind::None);
  // The bar is rebuilt only when the new window needs a different one, so changes of activation
  // that stay with the same bar leave the menus alone.
  if (bar != menuBar_) {
    buildMenuBar(bar);
  }
  updateCommandStates();
}

// ---- Closing ---------------------------------------------------------------

bool CMainFrame::saveDocument(CVDMDIChildWnd &child) {
  // Saves a table or an input file and reports a failure to the user. False means that the text is
  // not saved, by error or by cancelling the file dialog, and mayCloseDocument then keeps the
  // window open.
  if (child.kind() == WindowKind::Table) {
    auto *document = static_cast<CVltDoc *>(child.document());
    QString path = document->path();
    if (path.isEmpty()) {
      FileDialogRequest request;
      request.title = QStringLiteral("Save As");
      request.filter = QStringLiteral("Change Files (*.vlt);;All Files (*)");
      request.defaultSuffix = QStringLiteral("vlt");
      request.save = true;
      request.askBeforeReplace = true;
      request.owner = this;
      const std::optional<QString> chosen = app_.dialogs.chooseFile(request);
      if (!chosen) {
        return false;
      }
      path = *chosen;
    }
    if (!document->save(path)) {
      app_.messages.show({text(StringId::CaptionApp), text(StringId::CannotSaveFile).arg(path),
                          MessageIcon::Error, MessageButtons::Ok, this, true});
      return false;
    }
    // tablePath is empty after New, so the first save of a new table records its file here; a path
    // already set is left alone.
    if (app_.state.tablePath.isEmpty()) {
      app_.state.tablePath = path;
    }
    addRecentFile(app_.state.recentFiles, path);
    return true;
  }
  if (child.kind() == WindowKind::Input) {
    auto *document = static_cast<CInDoc *>(child.document());
    if (!document->save()) {
      app_.messages.show({text(StringId::CaptionApp),
                          text(StringId::CannotSaveFile).arg(document->path()), MessageIcon::Error,
                          MessageButtons::Ok, this, true});
      return false;
    }
    document->updateTitle(app_.state.inputPath);
    return true;
  }
  // Output and watch windows hold nothing to save here, and true keeps them from standing in the
  // way of a close.
  return true;
}

// Tells whether a window may close, asking about unsaved changes where needed. Output and watch
// windows pass without a question.
bool CMainFrame::mayCloseDocument(CVDMDIChildWnd &child) {
  // In both cases the caller has already asked, or decided, about this document; without the test
  // the user would see the same question twice.
  if (closingAll_ || closingWithoutQuestion_ == &child) {
    return true;
  }
  const bool savable = child.kind() == WindowKind::Table || child.kind() == WindowKind::Input;
  if (!savable || !child.document()->isModified()) {
    return true;
  }
  const MessageAnswer answer = app_.messages.show(
      {text(StringId::CaptionApp), text(StringId::SaveChanges).arg(child.document()->title()),
       MessageIcon::Question, MessageButtons::YesNoCancel, this, false});
  if (answer == MessageAnswer::Cancel) {
    return false;
  }
  // No closes without saving. Yes allows the close only when the save succeeds, so a failed save
  // or a cancelled file dialog does not lose the text.
  return answer == MessageAnswer::No || saveDocument(child);
}

// Saves what belongs to a closing window and forgets it. The profile work comes first, because it
// reaches the watch document through watch_, which the loop at the end may clear.
void CMainFrame::childClosing(CVDMDIChildWnd &child) {
  if (child.kind() == WindowKind::Table) {
    saveTableProfile();
  } else if (child.kind() == WindowKind::Watch && !app_.state.profilePath.isEmpty()) {
    IniFile profile(app_.state.profilePath);
    watchDocument()->writeWatches(profile);
  }
  app_.settings.writeString(kSettings, child.placementKey(), formatPlacement(child.placement()));
  // A QPointer becomes null only when the window object is destroyed, which may be later than its
  // closing. Clearing it here makes the frame treat the window as gone at once.
  for (QPointer<CVDMDIChildWnd> *reference : {&table_, &input_, &output_, &watch_}) {
    if (*reference == &child) {
      *reference = nullptr;
    }
  }
}

void CMainFrame::closeWithoutQuestion(CVDMDIChildWnd *child) {
  if (child == nullptr) {
    return;
  }
  // Marks this one window for mayCloseDocument. The mark is taken off after close(), so that a
  // later close of another window asks again.
  closingWithoutQuestion_ = child;
  child->close();
  closingWithoutQuestion_ = nullptr;
}

void CMainFrame::writeLayoutSettings() {
  ChildWindowStates states;
  // Each entry is 21 for a window that is open and 20 for one that is not, so this has to run
  // while the child windows still exist.
  states.input = input_ ? 21 : 20;
  states.table = table_ ? 21 : 20;
  states.output = output_ ? 21 : 20;
  states.watch = watch_ ? 21 : 20;
  app_.settings.writeString(kSettings, QStringLiteral("ChildWindowsStates"), states.format());
  WindowPlacement placement;
  placement.flags = isMaximized() ? 2 : 0;
  placement.showCommand = isMaximized() ? 3 : 1;
  // normalGeometry() is the size the frame has when it is not maximized, so a maximized frame does
  // not lose the size it would return to.
  placement.normal = normalGeometry();
  app_.settings.writeString(kSettings, QStringLiteral("MainWindowPos"), formatPlacement(placement));
  app_.settings.writeInt(kSettings, QStringLiteral("ShowCmd"), isMaximized() ? 3 : 1);
  app_.settings.writeInt(QStringLiteral("General"), QStringLiteral("Color"), toolbarColor_);
  app_.settings.writeInt(QStringLiteral("General"), QStringLiteral("ToolTips"), toolTips_);
  find_->saveHistories(app_.settings);
}

void CMainFrame::createEditBar() {
  editBar_ = new CEditBar([this](CommandId id) { return action(id); }, app_.messages,
                          toolbarColor_ != 0, toolTips_ != 0, this);
  addToolBar(Qt::TopToolBarArea, editBar_);
  // FindReplace receives a function rather than a view, so it gets the view that is active at the
  // moment it asks, or null when there is none.
  find_ = std::make_unique<FindReplace>(app_.messages, app_.dialogs, this, [this] {
    const CVDMDIChildWnd *child = activeChild();
    return static_cast<QPlainTextEdit *>(child ? child->view() : nullptr);
  });
  find_->setSearchBox(editBar_->searchBox());
  find_->loadHistories(app_.settings);
  connect(editBar_->searchBox(), &CSearchBox::searchRequested, this,
          [this](const QString &text) { find_->searchFromBox(text); });
  connect(editBar_->searchBox(), &CSearchBox::leaveRequested, this, [this] {
    // Leaving the search box gives the keyboard focus back to the active view; without a window
    // the focus stays where it is.
    if (CVDMDIChildWnd *child = activeChild(); child && child->view()) {
      child->view()->setFocus();
    }
  });
}

// Copy, Cut and Paste act on the search box while it has the focus.
bool CMainFrame::routeToSearchBox(CommandId id) {
  // Returns true when the box has taken the command. False passes it on to routeToView, also for
  // commands the box does not handle, so Undo acts on the view even while the box has the focus.
  QLineEdit *box = editBar_->searchBox()->lineEdit();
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

void CMainFrame::closeEvent(QCloseEvent *event) {
  // The state of the run is remembered, since running is set to false for the closing and has to
  // be put back if the user cancels below.
  const bool running = app_.run.running;
  if (running) {
    const MessageAnswer answer =
        app_.messages.show({text(StringId::CaptionExit), text(StringId::ExitQuestion),
                            MessageIcon::None, MessageButtons::YesNo, this, false});
    if (answer != MessageAnswer::Yes) {
      event->ignore();
      return;
    }
    // The children close without objection now.
    app_.run.running = false;
  }
  // Written before any child window closes; afterwards each of them would be recorded as not open.
  writeLayoutSettings();
  // Both questions are asked before anything closes, so a Cancel at the second one leaves all
  // windows open. Output and watch windows are left out because they have nothing to save.
  for (CVDMDIChildWnd *child : {table_.data(), input_.data()}) {
    if (child != nullptr && !mayCloseDocument(*child)) {
      // The close is cancelled: the run goes on as it was.
      app_.run.running = running;
      event->ignore();
      return;
    }
  }
  if (running) {
    // Sent only when no question can stop the closing any more, so a cancelled exit does not end
    // the run.
    Q_EMIT quitDuringRun();
  }
  // The questions have been answered above; with this flag mayCloseDocument lets each window go
  // without asking again.
  closingAll_ = true;
  // The table goes first, so that saveTableProfile can still take the watches from an open watch
  // window.
  for (CVDMDIChildWnd *child : {table_.data(), input_.data(), output_.data(), watch_.data()}) {
    if (child != nullptr) {
      child->close();
    }
  }
  closingAll_ = false;
  QMainWindow::closeEvent(event);
}

void CMainFrame::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  // Sizes set before the frame is shown do not rearrange the windows.
  if (!isVisible()) {
    return;
  }
  // The arrangement chosen last is applied again to fit the new size. Maximized windows keep their
  // state when tiled, as opposed to the Tile command, which restores them.
  if (app_.state.arrangement == Arrangement::Tiled) {
    tileWindows(true);
  } else {
    cascadeWindows();
  }
}

bool CMainFrame::event(QEvent *event) {
  // QMainWindow would show the tip as a temporary message in the status bar. Taking the event here
  // puts it into the message pane instead, and an empty tip, sent when the pointer leaves an item,
  // brings back the idle prompt.
  if (event->type() == QEvent::StatusTip) {
    const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
    setMessageText(tip.isEmpty() ? text(StringId::Ready) : tip);
    return true;
  }
  return QMainWindow::event(event);
}

void CMainFrame::setMessageText(const QString &message) { panes_[0]->setText(message); }
QString CMainFrame::messageText() const { return panes_[0]->text(); }

// ---- Commands ----------------------------------------------------------------

void CMainFrame::onNewVelTable() {
  app_.state.tablePath.clear();
  if (table_ != nullptr) {
    if (!mayCloseDocument(*table_)) {
      return;
    }
    // Closing the old window saves its profile and empties the breakpoints and watches, so the new
    // table starts without them.
    closeWithoutQuestion(table_);
  }
  newTableWindow();
  tileWindows();
}

// Asks about unsaved changes first, then for the file, and closes the old table only when a file
// has been chosen, so cancelling either step leaves it open. Returns true only when the new table
// is open.
bool CMainFrame::onOpenVelTable() {
  if (table_ != nullptr && !mayCloseDocument(*table_)) {
    return false;
  }
  FileDialogRequest request = tableFileDialog();
  request.owner = this;
  const std::optional<QString> chosen = app_.dialogs.chooseFile(request);
  if (!chosen) {
    return false;
  }
  app_.state.tablePath = *chosen;
  std::optional<WindowPlacement> placement;
  if (table_ != nullptr) {
    // Taken before the close, after which table_ no longer points to the window.
    placement = table_->placement();
    closeWithoutQuestion(table_);
  }
  CVDMDIChildWnd *child = openTableWindow(*chosen);
  if (child == nullptr) {
    app_.messages.show({text(StringId::CaptionDebugger),
                        text(StringId::CannotOpenTable).arg(*chosen), MessageIcon::Error,
                        MessageButtons::Ok, nullptr, true});
  } else if (placement) {
    child->applyPlacement(*placement);
  }
  tileWindows();
  return child != nullptr;
}

void CMainFrame::onSetInputFile() {
  if (input_ != nullptr && !mayCloseDocument(*input_)) {
    return;
  }
  FileDialogRequest request = inputFileDialog();
  request.owner = this;
  const std::optional<QString> chosen = app_.dialogs.chooseFile(request);
  if (!chosen) {
    return;
  }
  // Set before openInputWindow, which loads the file named here and may itself change the path
  // when the file does not open.
  app_.state.inputPath = *chosen;
  std::optional<WindowPlacement> placement;
  if (input_ != nullptr) {
    placement = input_->placement();
    closeWithoutQuestion(input_);
  }
  CVDMDIChildWnd *child = openInputWindow();
  if (placement) {
    child->applyPlacement(*placement);
  }
  tileWindows();
}

void CMainFrame::onSetOutputFile() {
  FileDialogRequest request = outputFileDialog();
  request.owner = this;
  const std::optional<QString> chosen = app_.dialogs.chooseFile(request);
  if (!chosen) {
    return;
  }
  app_.state.outputPath = *chosen;
  // An open output window is kept and loaded with the new file, with no question first, since its
  // text is not subject to saving.
  if (COutDoc *document = outputDocument()) {
    document->loadFromFile(app_.state.outputPath);
    document->updateTitle(app_.state.outputPath);
  } else {
    openOutputWindow();
  }
  tileWindows();
}

// What is opened depends on the active window: a table, input or output window asks for a file of
// its own kind. From the watch window, or with none active, an open table is brought to the front,
// and only without one does the file dialog appear.
void CMainFrame::onFileOpen() {
  const CVDMDIChildWnd *child = activeChild();
  switch (child ? child->kind() : WindowKind::None) {
  case WindowKind::Table:
    onOpenVelTable();
    return;
  case WindowKind::Input:
    onSetInputFile();
    return;
  case WindowKind::Output:
    onSetOutputFile();
    return;
  case WindowKind::Watch:
  case WindowKind::None:
    onWindowChangeFile();
    return;
  }
}

void CMainFrame::onWindowInput() {
  // An open window is only brought forward and the layout stays as it is; a newly opened one makes
  // the windows tile again. The output and watch commands below work the same way.
  if (input_ != nullptr) {
    activate(input_);
    return;
  }
  openInputWindow();
  tileWindows();
}

void CMainFrame::onWindowChangeFile() {
  if (table_ != nullptr) {
    activate(table_);
    return;
  }
  onOpenVelTable();
}

void CMainFrame::onWindowOutput() {
  if (output_ != nullptr) {
    activate(output_);
    return;
  }
  openOutputWindow();
  tileWindows();
}

void CMainFrame::onWindowWatch() {
  if (watch_ != nullptr) {
    activate(watch_);
    return;
  }
  openWatchWindow();
  tileWindows();
}

void CMainFrame::onSetFont(bool allWindows) {
  CVDMDIChildWnd *active = activeChild();
  if (active == nullptr || active->view() == nullptr) {
    return;
  }
  const FontDescription current = active->view()->displayFont();
  const std::optional<QFont> chosen =
      app_.dialogs.chooseFont(current.toFont(), QStringLiteral("Font"), this);
  if (!chosen) {
    return;
  }
  // A QFont carries no character set, so the one of the current font is carried over into the new
  // description.
  const FontDescription font = FontDescription::fromFont(*chosen, current.charSet);
  active->view()->setDisplayFont(font);
  if (!allWindows) {
    return;
  }
  for (CVDMDIChildWnd *child : {table_.data(), watch_.data(), output_.data(), input_.data()}) {
    // The active view already has the font from above, so it is passed over.
    if (child != nullptr && child != active && child->view() != nullptr) {
      child->view()->setDisplayFont(font);
    }
  }
}

void CMainFrame::onSetAnimateDelay() {
  CAnimateDelayDlg dialog(app_.run.animateDelay, app_.messages, this);
  if (app_.dialogs.run(dialog) == QDialog::Accepted) {
    // The delay of the run changes only when the dialog is accepted; a cancelled dialog leaves the
    // old value.
    app_.run.animateDelay = dialog.delay();
  }
}

void CMainFrame::onAbout() {
  CAboutDlg dialog(this);
  app_.dialogs.run(dialog);
}
