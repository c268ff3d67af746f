/*
 * Keeps one guarded pointer per window kind and sets the geometry and stacking of those windows
 * inside the MDI area. add fills the slot of the window's kind and forget empties it; a window
 * destroyed in any other way leaves a null slot, so the loops test for null. Tiling and cascading
 * first record the arrangement in the shared AppState, even with no window open, then restore and
 * place the windows and reactivate the one that was active at the start.
 */
#include "windows/document_windows.h"

#include "platform/ini_file.h"
#include "session/window_placement.h"
#include "windows/cascade_layout.h"

#include <QMdiArea>
#include <QStyle>
#include <algorithm>
#include <tuple>

namespace {

const QString kSettings = QStringLiteral("Settings");

} // namespace

DocumentWindows::DocumentWindows(QMdiArea &area, IniFile &settings, AppState &state)
    : area_(area), settings_(settings), state_(state) {}

DocumentWindow *DocumentWindows::window(WindowKind kind) const {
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

DocumentWindow *DocumentWindows::active() const {
  // Null when no window is active or the active one is of another class.
  return qobject_cast<DocumentWindow *>(area_.activeSubWindow());
}

QList<DocumentWindow *> DocumentWindows::inTileOrder() const {
  QList<DocumentWindow *> order;
  for (DocumentWindow *child : {table_.data(), input_.data(), watch_.data(), output_.data()}) {
    if (child != nullptr) {
      order.append(child);
    }
  }
  return order;
}

void DocumentWindows::add(DocumentWindow *child) {
  area_.addSubWindow(child);
  // A window of the same kind that was added earlier loses its slot here but is not closed.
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
  child->show();
}

void DocumentWindows::forget(const DocumentWindow &child) {
  for (QPointer<DocumentWindow> *reference : {&table_, &input_, &output_, &watch_}) {
    // Compared by address, so a window that has already lost its slot to another clears nothing.
    if (*reference == &child) {
      *reference = nullptr;
    }
  }
}

bool DocumentWindows::applySavedPlacement(DocumentWindow *child) {
  if (child == nullptr) {
    return false;
  }
  const std::optional<WindowPlacement> placement =
      parsePlacement(settings_.readString(kSettings, child->placementKey()));
  // Without a readable placement the window is left as it is, and the caller learns it from the
  // false result.
  if (placement) {
    child->applyPlacement(*placement);
  }
  return placement.has_value();
}

void DocumentWindows::activate(DocumentWindow *child) {
  if (child == nullptr) {
    return;
  }
  if (child->isMinimized()) {
    child->showNormal();
  }
  area_.setActiveSubWindow(child);
}

void DocumentWindows::raise(DocumentWindow *child) {
  if (child != nullptr) {
    area_.setActiveSubWindow(child);
  }
}

void DocumentWindows::tile(bool keepMaximized) {
  state_.arrangement = Arrangement::Tiled;
  const QList<DocumentWindow *> order = inTileOrder();
  if (order.isEmpty()) {
    return;
  }
  // Read before the loop, since restoring windows can change which one is active.
  DocumentWindow *active = this->active();
  const QRect area = area_.viewport()->rect();
  const int count = int(order.size());
  // Four windows give 2 columns and (4 + 1) / 2 = 2 rows; three give 1 column and 3 rows.
  const int columns = count > 3 ? 2 : 1;
  const int rows = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    DocumentWindow *child = order[i];
    // The window keeps its number in the order, so its cell stays free and the others do not move
    // up.
    if (keepMaximized && child->isMaximized()) {
      continue;
    }
    if (child->isMaximized() || child->isMinimized()) {
      child->showNormal();
    }
    // Cells fill row by row: with 2 columns, window 2 goes to row 1, column 0.
    const int row = i / columns;
    const int column = i % columns;
    const int width = area.width() / columns;
    const int height = area.height() / rows;
    child->setGeometry(column * width, row * height, width, height);
  }
  if (active != nullptr) {
    area_.setActiveSubWindow(active);
  }
}

void DocumentWindows::stackByPlace() {
  QList<DocumentWindow *> order = inTileOrder();
  // A maximized window stays in front of all.
  std::stable_sort(order.begin(), order.end(), [](const QWidget *a, const QWidget *b) {
    // false sorts before true, which puts a maximized window last wherever it stands. Among the
    // others, (x 30, y 0) comes before (x 0, y 20), as the top edge counts first.
    return std::tuple(a->isMaximized(), a->y(), a->x()) <
           std::tuple(b->isMaximized(), b->y(), b->x());
  });
  if (order.isEmpty()) {
    return;
  }
  // Activating a window moves the one that was active; so first the
  // activation, with the focus (or the window that had it would come to
  // the front again when the main window becomes active), then the order.
  area_.setActiveSubWindow(order.back());
  order.back()->widget()->setFocus();
  // Each raise goes above the one before, so the last in the order ends on top.
  for (DocumentWindow *child : order) {
    child->raise();
  }
}

void DocumentWindows::cascade() {
  state_.arrangement = Arrangement::Cascaded;
  DocumentWindow *active = this->active();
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
  // The step is measured on the first window, so the empty case has to be gone by now.
  const int step =
      area_.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, order.front()) +
      area_.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, order.front());
  const std::vector<QRect> rects = cascadeLayout(area_.viewport()->size(), int(order.size()), step);
  for (qsizetype i = 0; i < order.size(); ++i) {
    DocumentWindow *child = order[i];
    if (child->isMaximized() || child->isMinimized()) {
      child->showNormal();
    }
    child->setGeometry(rects[size_t(i)]);
    // Raising in the order of the rectangles keeps each title bar in front of the window behind
    // it.
    child->raise();
  }
  if (active != nullptr) {
    area_.setActiveSubWindow(active);
  }
}
