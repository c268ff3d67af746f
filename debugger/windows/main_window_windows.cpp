// MainWindow's document windows: opening each kind, the table's profile
// and the popups; keeping, placing and arranging them is DocumentWindows'.
#include "windows/main_window.h"

#include "editor/file_text.h"
#include "platform/profile_path.h"
#include "resources/string_table.h"
#include "session/line_tracker.h"
#include "session/recent_files.h"
#include "windows/document_windows.h"
#include "windows/input_view.h"
#include "windows/output_view.h"
#include "windows/table_view.h"
#include "windows/watch_view.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>

// Each opener pairs a document with a view and hands both to addChild, which wraps them in a
// DocumentWindow, registers it with windows_, shows it and keeps the view's accessible name equal
// to the title. A table is read before its window exists, because opening it can fail; input and
// output windows are shown first and filled afterwards. A named table brings a profile with its
// breakpoints and watches, and app_.state.profilePath names that file, empty meaning none. No
// opener checks whether a window of its kind is already open.
DocumentWindow *MainWindow::addChild(WindowKind kind, TextDocument *document, EditView *view) {
  auto *child = new DocumentWindow(kind, document, view, *this);
  view->setAccessibleName(document->title());
  connect(document, &TextDocument::titleChanged, view,
          [view, document] { view->setAccessibleName(document->title()); });
  mdi_->addSubWindow(child);
  windows_->remember(child);
  child->show();
  return child;
}

DocumentWindow *MainWindow::openWatchWindow() {
  auto *document = new WatchDocument;
  auto *view = new WatchView(app_.edit);
  connect(view, &WatchView::popupRequested, this,
          [this](const QPoint &at) { showPopup(watchPopupItems(), at); });
  DocumentWindow *child = addChild(WindowKind::Watch, document, view);
  // With no profile the watch list starts empty. The refresh follows the reading so that it covers
  // the watches just read.
  if (!app_.state.profilePath.isEmpty()) {
    document->watches().read(IniFile(app_.state.profilePath));
  }
  document->refresh(app_.run);
  return child;
}

DocumentWindow *MainWindow::openOutputWindow() {
  auto *document = new OutputDocument;
  auto *view = new OutputView(app_.edit);
  connect(view, &OutputView::lineDoubleClicked, this, &MainWindow::outputLineDoubleClicked);
  // Set before addChild, which takes the view's accessible name from the title.
  document->updateTitle(app_.state.outputPath);
  DocumentWindow *child = addChild(WindowKind::Output, document, view);
  document->loadFromFile(app_.state.outputPath);
  return child;
}

DocumentWindow *MainWindow::openInputWindow() {
  auto *document = new InputDocument;
  auto *view = new InputView(app_.edit);
  DocumentWindow *child = addChild(WindowKind::Input, document, view);
  document->refreshFromFile(app_.state.inputPath, app_.dialogs);
  document->updateTitle(app_.state.inputPath);
  sayWhenShownAsLatin1(*view, app_.state.inputPath);
  return child;
}

DocumentWindow *MainWindow::openTableWindow(const QString &path) {
  auto *document = new TableDocument;
  auto *view = createTableView();
  document->attachView(view);
  // No DocumentWindow holds the two objects yet, so a failure has to delete them here. The recent
  // list and the current profile are then still untouched.
  if (!document->open(path)) {
    delete document;
    delete view;
    return nullptr;
  }
  document->updateTitle();
  addRecentFile(app_.state.recentFiles, path);
  view->startLineTracking();
  DocumentWindow *child = addChild(WindowKind::Table, document, view);
  loadTableProfile(path);
  sayWhenShownAsLatin1(*view, path);
  // Comes last, so that receivers find the window registered and the profile's breakpoints read.
  Q_EMIT tableWindowOpened(child);
  return child;
}

// Loading can go on after the opener has moved on, and the encoding is looked at only once it has
// finished. The lambda may therefore outlive this call, which is why it copies the path; the view
// is the signal's sender, so the connection ends with it.
void MainWindow::sayWhenShownAsLatin1(EditView &view, const QString &path) {
  const auto say = [this, &view, path] {
    if (view.fileEncoding() == FileText::Encoding::Latin1) {
      setMessageText(text(StringId::ShownAsLatin1).arg(QFileInfo(path).fileName()));
    }
  };
  if (view.isLoading()) {
    connect(&view, &FileTextEdit::loadingFinished, this, say, Qt::SingleShotConnection);
  } else {
    say();
  }
}

DocumentWindow *MainWindow::newTableWindow() {
  auto *document = new TableDocument;
  auto *view = createTableView();
  document->attachView(view);
  document->updateTitle();
  view->startLineTracking();
  // A table without a name has no profile, and the empty path makes writeTableProfile do nothing.
  app_.state.profilePath.clear();
  DocumentWindow *child = addChild(WindowKind::Table, document, view);
  Q_EMIT tableWindowOpened(child);
  return child;
}

// The old breakpoints are cleared first, or they would mix with those of the new table. When no
// watch window is open the watches are not read here; openWatchWindow reads them later from the
// path set here.
void MainWindow::loadTableProfile(const QString &tablePath) {
  app_.state.profilePath = profilePathFor(tablePath);
  const IniFile profile(app_.state.profilePath);
  app_.breakpoints.clearAll();
  app_.breakpoints.readProfile(profile);
  if (WatchDocument *watch = watchDocument()) {
    watch->watches().read(profile);
    watch->refresh(app_.run);
  }
}

void MainWindow::writeTableProfile() {
  if (app_.state.profilePath.isEmpty()) {
    return;
  }
  // The watches and the breakpoints go to disk together, in one write.
  IniFile profile(app_.state.profilePath);
  profile.beginUpdate();
  // The watches are held by the watch window's document, so without that window only the
  // breakpoints are written.
  if (WatchDocument *watch = watchDocument()) {
    watch->watches().write(profile);
  }
  app_.breakpoints.writeProfile(profile);
  profile.endUpdate();
}

// Writing comes first, as it needs both the lists and the path that the following lines clear.
void MainWindow::saveTableProfile() {
  writeTableProfile();
  app_.breakpoints.clearAll();
  if (WatchDocument *watch = watchDocument()) {
    watch->watches().clear();
    watch->refresh(app_.run);
  }
  app_.state.profilePath.clear();
}

TableView *MainWindow::createTableView() {
  auto *view = new TableView(app_.edit, app_.breakpoints, app_.run);
  connect(view, &TableView::popupRequested, this, [this](const QPoint &at) {
    // The table is made active before showPopup refreshes the command states, so they are worked
    // out with the table in front.
    if (windows_->table() != nullptr) {
      mdi_->setActiveSubWindow(windows_->table());
    }
    showPopup(tablePopupItems(), at);
  });
  return view;
}

// The menu shares its actions with the rest of the main window, so their states are refreshed
// before it shows them. QMenu does not own actions added this way, and deleting the menu leaves
// them alive.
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
  // popup() returns at once, so the menu must live on the heap. Without this attribute every right
  // click would leave one more menu behind as a child of the main window.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(globalPosition);
}

bool MainWindow::applySavedPlacement(DocumentWindow *child) {
  return windows_->applySavedPlacement(child);
}

void MainWindow::activate(DocumentWindow *child) { windows_->activate(child); }

void MainWindow::tileWindows(bool keepMaximized) { windows_->tile(keepMaximized); }

void MainWindow::cascadeWindows() { windows_->cascade(); }

void MainWindow::stackByPlace() { windows_->stackByPlace(); }
