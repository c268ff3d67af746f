// MainWindow's document windows: opening each kind, the table's profile,
// the popups, tiling and cascading.
#include "windows/main_window.h"

#include "editor/file_text.h"
#include "platform/profile_path.h"
#include "resources/string_table.h"
#include "session/line_tracker.h"
#include "session/recent_files.h"
#include "windows/cascade_layout.h"
#include "windows/input_view.h"
#include "windows/output_view.h"
#include "windows/table_view.h"
#include "windows/watch_view.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QStyle>
#include <algorithm>
#include <tuple>

namespace {

const QString kSettings = QStringLiteral("Settings");

} // namespace

DocumentWindow *MainWindow::addChild(WindowKind kind, TextDocument *document, EditView *view) {
  auto *child = new DocumentWindow(kind, document, view, *this);
  view->setAccessibleName(document->title());
  connect(document, &TextDocument::titleChanged, view,
          [view, document] { view->setAccessibleName(document->title()); });
  mdi_->addSubWindow(child);
  rememberChild(child);
  child->show();
  return child;
}

void MainWindow::rememberChild(DocumentWindow *child) {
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

bool MainWindow::applySavedPlacement(DocumentWindow *child) {
  if (child == nullptr) {
    return false;
  }
  const std::optional<WindowPlacement> placement =
      parsePlacement(app_.settings.readString(kSettings, child->placementKey()));
  if (placement) {
    child->applyPlacement(*placement);
  }
  return placement.has_value();
}

DocumentWindow *MainWindow::openWatchWindow() {
  auto *document = new WatchDocument;
  auto *view = new WatchView(app_.edit);
  connect(view, &WatchView::popupRequested, this,
          [this](const QPoint &at) { showPopup(watchPopupItems(), at); });
  DocumentWindow *child = addChild(WindowKind::Watch, document, view);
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
  Q_EMIT tableWindowOpened(child);
  return child;
}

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
  app_.state.profilePath.clear();
  DocumentWindow *child = addChild(WindowKind::Table, document, view);
  Q_EMIT tableWindowOpened(child);
  return child;
}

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
  if (WatchDocument *watch = watchDocument()) {
    watch->watches().write(profile);
  }
  app_.breakpoints.writeProfile(profile);
  profile.endUpdate();
}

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
    if (table_ != nullptr) {
      mdi_->setActiveSubWindow(table_);
    }
    showPopup(tablePopupItems(), at);
  });
  return view;
}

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
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(globalPosition);
}

void MainWindow::activate(DocumentWindow *child) {
  if (child == nullptr) {
    return;
  }
  if (child->isMinimized()) {
    child->showNormal();
  }
  mdi_->setActiveSubWindow(child);
}

void MainWindow::tileWindows(bool keepMaximized) {
  app_.state.arrangement = Arrangement::Tiled;
  QList<DocumentWindow *> order;
  for (DocumentWindow *child : {table_.data(), input_.data(), watch_.data(), output_.data()}) {
    if (child != nullptr) {
      order.append(child);
    }
  }
  if (order.isEmpty()) {
    return;
  }
  DocumentWindow *active = activeChild();
  const QRect area = mdi_->viewport()->rect();
  const int count = int(order.size());
  const int columns = count > 3 ? 2 : 1;
  const int rows = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    DocumentWindow *child = order[i];
    if (keepMaximized && child->isMaximized()) {
      continue;
    }
    if (child->isMaximized() || child->isMinimized()) {
      child->showNormal();
    }
    const int row = i / columns;
    const int column = i % columns;
    const int width = area.width() / columns;
    const int height = area.height() / rows;
    child->setGeometry(column * width, row * height, width, height);
  }
  if (active != nullptr) {
    mdi_->setActiveSubWindow(active);
  }
}

void MainWindow::stackByPlace() {
  QList<DocumentWindow *> order;
  for (DocumentWindow *child : {table_.data(), input_.data(), watch_.data(), output_.data()}) {
    if (child != nullptr) {
      order.append(child);
    }
  }
  // A maximized window stays in front of all.
  std::stable_sort(order.begin(), order.end(), [](const QWidget *a, const QWidget *b) {
    return std::tuple(a->isMaximized(), a->y(), a->x()) <
           std::tuple(b->isMaximized(), b->y(), b->x());
  });
  if (order.isEmpty()) {
    return;
  }
  // Activating a window moves the one that was active; so first the
  // activation, with the focus (or the window that had it would come to
  // the front again when the main window becomes active), then the order.
  mdi_->setActiveSubWindow(order.back());
  order.back()->widget()->setFocus();
  for (DocumentWindow *child : order) {
    child->raise();
  }
}

void MainWindow::cascadeWindows() {
  app_.state.arrangement = Arrangement::Cascaded;
  DocumentWindow *active = activeChild();
  QList<DocumentWindow *> order;
  for (DocumentWindow *child : {table_.data(), input_.data(), watch_.data(), output_.data()}) {
    if (child != nullptr && child != active) {
      order.append(child);
    }
  }
  if (active != nullptr) {
    order.append(active); // in front, where no other window hides it
  }
  if (order.isEmpty()) {
    return;
  }
  const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, order.front()) +
                   style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, order.front());
  const std::vector<QRect> rects = cascadeLayout(mdi_->viewport()->size(), int(order.size()), step);
  for (qsizetype i = 0; i < order.size(); ++i) {
    DocumentWindow *child = order[i];
    if (child->isMaximized() || child->isMinimized()) {
      child->showNormal();
    }
    child->setGeometry(rects[size_t(i)]);
    child->raise();
  }
  if (active != nullptr) {
    mdi_->setActiveSubWindow(active);
  }
}
