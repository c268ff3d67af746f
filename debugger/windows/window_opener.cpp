/*
 * Creates the document windows: makes a document and its view, connects the view's signals to the
 * host, joins both in a DocumentWindow through addChild and fills them from the program's state.
 * The order differs by kind. The watch, output and input windows are filled after addChild,
 * whereas a table is read before it, so that a file that cannot be read never gets a window.
 */
#include "windows/window_opener.h"

#include "editor/file_text.h"
#include "resources/string_table.h"
#include "session/app_context.h"
#include "session/recent_files.h"
#include "windows/document_windows.h"
#include "windows/input_view.h"
#include "windows/output_view.h"
#include "windows/table_profile.h"
#include "windows/table_view.h"
#include "windows/watch_view.h"

#include <QFileInfo>

WindowOpener::WindowOpener(AppContext &app, DocumentWindows &windows, TableProfile &profile,
                           WindowOpenerHost &host)
    : app_(app), windows_(windows), profile_(profile), host_(host) {}

DocumentWindow *WindowOpener::addChild(WindowKind kind, TextDocument *document, EditView *view) {
  auto *child = new DocumentWindow(kind, document, view, host_.frameHost());
  // Set once by hand, since a title given before the connection below sends no signal here. With
  // the view as context the connection ends when the view is destroyed.
  view->setAccessibleName(document->title());
  connect(document, &TextDocument::titleChanged, view,
          [view, document] { view->setAccessibleName(document->title()); });
  windows_.add(child);
  return child;
}

DocumentWindow *WindowOpener::openWatchWindow() {
  auto *document = new WatchDocument;
  auto *view = new WatchView(app_.edit);
  connect(view, &WatchView::popupRequested, this,
          [this](const QPoint &at) { host_.showPopup(watchPopupItems(), at); });
  connect(view, &WatchView::lineDoubleClicked, this,
          [this](int line) { host_.announceWatchLine(line); });
  document->setWatchAll(app_.state.watchAll);
  DocumentWindow *child = addChild(WindowKind::Watch, document, view);
  if (!app_.state.profilePath.isEmpty()) {
    // Needed when the table was opened first: TableProfile::open found no watch window then and
    // left the watches unread.
    document->watches().read(IniFile(app_.state.profilePath));
  }
  document->refresh(app_.run);
  return child;
}

DocumentWindow *WindowOpener::openOutputWindow() {
  auto *document = new OutputDocument;
  auto *view = new OutputView(app_.edit);
  connect(view, &OutputView::lineDoubleClicked, this,
          [this](int line) { host_.announceOutputLine(line); });
  // Before addChild, which takes the view's accessible name from the title.
  document->updateTitle(app_.state.outputPath);
  DocumentWindow *child = addChild(WindowKind::Output, document, view);
  document->loadFromFile(app_.state.outputPath);
  return child;
}

DocumentWindow *WindowOpener::openInputWindow() {
  auto *document = new InputDocument;
  auto *view = new InputView(app_.edit);
  DocumentWindow *child = addChild(WindowKind::Input, document, view);
  document->refreshFromFile(app_.state.inputPath, app_.dialogs);
  document->updateTitle(app_.state.inputPath);
  sayWhenShownAsLatin1(*view, app_.state.inputPath);
  return child;
}

DocumentWindow *WindowOpener::openTableWindow(const QString &path) {
  auto *document = new TableDocument;
  auto *view = createTableView();
  // Attached here because open() puts the text into the view before addChild is reached.
  document->attachView(view);
  if (!document->open(path)) {
    // Neither has a parent or a window yet, so both are deleted here.
    delete document;
    delete view;
    return nullptr;
  }
  document->updateTitle();
  addRecentFile(app_.state.recentFiles, path);
  // After open(), so that loading is not tracked as an edit, and before the window is announced,
  // since TableViewChoices::setUp connects only to a tracker that exists.
  view->startLineTracking();
  DocumentWindow *child = addChild(WindowKind::Table, document, view);
  profile_.open(path);
  sayWhenShownAsLatin1(*view, path);
  host_.announceTableWindow(child);
  return child;
}

DocumentWindow *WindowOpener::newTableWindow() {
  auto *document = new TableDocument;
  auto *view = createTableView();
  document->attachView(view);
  document->updateTitle();
  view->startLineTracking();
  // With an empty profile path nothing is written until takeOver gives the table one.
  profile_.openNone();
  DocumentWindow *child = addChild(WindowKind::Table, document, view);
  host_.announceTableWindow(child);
  return child;
}

void WindowOpener::sayWhenShownAsLatin1(EditView &view, const QString &path) {
  // The path is captured by value because the function may run after this method has returned.
  const auto say = [this, &view, path] {
    if (view.fileEncoding() == FileText::Encoding::Latin1) {
      host_.setMessageText(text(StringId::ShownAsLatin1).arg(QFileInfo(path).fileName()));
    }
  };
  // During loading the check waits for the end of the file. The single-shot connection drops
  // itself after one call, so a later load does not repeat the message.
  if (view.isLoading()) {
    connect(&view, &FileTextEdit::loadingFinished, this, say, Qt::SingleShotConnection);
  } else {
    say();
  }
}

TableView *WindowOpener::createTableView() {
  auto *view = new TableView(app_.edit, app_.breakpoints, app_.run);
  connect(view, &TableView::popupRequested, this, [this](const QPoint &at) {
    // The table window is looked up when the menu is asked for, as the view has no window yet when
    // this connection is made.
    windows_.raise(windows_.table());
    host_.showPopup(tablePopupItems(), at);
  });
  return view;
}
