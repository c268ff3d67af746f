// DocumentWindow: the close rule of a debug run and the placement record
// of a document window (in the coordinates of the MDI area).
#include "windows/document_window.h"

#include "editor/edit_view.h"
#include "platform/dialog_port.h"
#include "platform/message_port.h"
#include "resources/string_table.h"
#include "windows/text_document.h"

#include <QCloseEvent>
#include <QMenu>

DocumentWindow::DocumentWindow(WindowKind kind, TextDocument *document, EditView *view,
                               DocumentWindowHost &host)
    : kind_(kind), document_(document), view_(view), host_(host) {
  // Closing destroys the window, and with it the document, which becomes its child below.
  setAttribute(Qt::WA_DeleteOnClose);
  // The window menu of a Qt MDI child brings its own keys (Ctrl+W closes);
  // the accelerator table is the only source of keys here.
  if (QMenu *menu = systemMenu()) {
    for (QAction *action : menu->actions()) {
      action->setShortcuts({});
    }
  }
  setWindowIcon(QIcon(QStringLiteral(":/zavevuve/icons/zavevuve.svg")));
  setWidget(view);
  document->setParent(this);
  document->attachView(view);
  setWindowTitle(document->title());
  // The signal tells only of later changes, hence the direct call before it.
  connect(document, &TextDocument::titleChanged, this,
          [this] { setWindowTitle(document_->title()); });
}

QString DocumentWindow::placementKey() const {
  switch (kind_) {
  case WindowKind::Table:
    return QStringLiteral("VltWindowPos");
  case WindowKind::Input:
    return QStringLiteral("InputWindowPos");
  case WindowKind::Output:
    return QStringLiteral("OutputWindowPos");
  case WindowKind::Watch:
  case WindowKind::None:
    break;
  }
  return QStringLiteral("WatchWindowPos");
}

WindowPlacement DocumentWindow::placement() const {
  WindowPlacement placement;
  // A maximized window is marked twice, by flag 2 and by showCommand 3; a minimized one gives 0
  // and 2, a plain one 0 and 1.
  placement.flags = isMaximized() ? 2 : 0;
  placement.showCommand = isMaximized() ? 3 : (isMinimized() ? 2 : 1);
  // Until a plain geometry has been recorded, the current one stands in.
  placement.normal = normalGeometry_.isValid() ? normalGeometry_ : geometry();
  return placement;
}

void DocumentWindow::applyPlacement(const WindowPlacement &placement) {
  if (placement.normal.isValid()) {
    setGeometry(placement.normal);
    // Recorded directly, because rememberNormalGeometry ignores a window that is not visible yet
    // or is already maximized or minimized.
    normalGeometry_ = placement.normal;
  }
  // Either mark is enough, and this test comes first, so flag 2 wins over showCommand 2.
  if ((placement.flags & 2) != 0 || placement.showCommand == 3) {
    showMaximized();
  } else if (placement.showCommand == 2 || placement.showCommand == 6) {
    showMinimized();
  }
}

void DocumentWindow::closeEvent(QCloseEvent *event) {
  if (host_.debugRunning()) {
    host_.messagePort().show({text(StringId::CaptionApp), text(StringId::ChildCloseRefused),
                              MessageIcon::None, MessageButtons::Ok, this, false});
    event->ignore();
    return;
  }
  if (!host_.mayCloseDocument(*this)) {
    event->ignore();
    return;
  }
  // Reached only when both checks have let the window go, so a refused close never tells the host
  // that the window is leaving.
  host_.childClosing(*this);
  QMdiSubWindow::closeEvent(event);
}

void DocumentWindow::moveEvent(QMoveEvent *event) {
  QMdiSubWindow::moveEvent(event);
  rememberNormalGeometry();
}

void DocumentWindow::resizeEvent(QResizeEvent *event) {
  QMdiSubWindow::resizeEvent(event);
  rememberNormalGeometry();
}

void DocumentWindow::rememberNormalGeometry() {
  // Maximized and minimized sizes are left out, or they would overwrite the place the window
  // returns to.
  if (!isMaximized() && !isMinimized() && isVisible()) {
    normalGeometry_ = geometry();
  }
}
