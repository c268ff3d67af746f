// The print preview with its zoom levels.
#include "editor/preview_dialog.h"

#include "resources/print_texts.h"

#include <QEvent>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The scrolling view inside the preview widget is found as a child object. Callers check for null:
// without it clicks, centring and the scroll bar policy fall away, but the zoom still applies.
QGraphicsView *graphicsViewOf(QWidget &preview) { return preview.findChild<QGraphicsView *>(); }

} // namespace

PreviewView::PreviewView(QPrinter *printer, QWidget *parent)
    : QPrintPreviewWidget(printer, parent) {
  setViewMode(QPrintPreviewWidget::SinglePageView);
  if (QGraphicsView *view = graphicsViewOf(*this)) {
    // A scroll area's mouse events arrive at its viewport, so the filter sits there; the positions
    // it sees are then viewport coordinates, as mapToScene expects.
    view->viewport()->installEventFilter(this);
  }
  applyZoom(std::nullopt);
}

bool PreviewView::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonPress) {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() == Qt::LeftButton) {
      clickAt(mouse->position().toPoint());
      // True consumes the press, so that the view does not act on it as well; other buttons and
      // events go on to the base class.
      return true;
    }
  }
  return QPrintPreviewWidget::eventFilter(watched, event);
}

void PreviewView::clickAt(const QPoint &viewportPoint) {
  zoom_.next();
  applyZoom(viewportPoint);
}

void PreviewView::zoomInStep() {
  zoom_.zoomIn();
  applyZoom(std::nullopt);
}

void PreviewView::zoomOutStep() {
  zoom_.zoomOut();
  applyZoom(std::nullopt);
}

void PreviewView::applyZoom(std::optional<QPoint> about) {
  QGraphicsView *view = graphicsViewOf(*this);
  // Mapped before the scale changes, since the mapping depends on it; centerOn then brings this
  // same point of the page to the middle.
  const QPointF scenePoint = view && about ? view->mapToScene(*about) : QPointF();
  // Noted first because rescaling can shift the scroll position and with it the current page;
  // restored below when there is no point to centre on.
  const int page = currentPage();
  if (zoom_.level() == 0) {
    fitInView();
  } else {
    setZoomFactor(PreviewZoom::factor(zoom_.level()));
  }
  if (view == nullptr) {
    return;
  }
  // Whole pages scroll only from page to page; magnified pages scroll both ways.
  view->setHorizontalScrollBarPolicy(zoom_.level() == 0 ? Qt::ScrollBarAlwaysOff
                                                        : Qt::ScrollBarAsNeeded);
  if (!about) {
    setCurrentPage(page);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
  } else {
    view->centerOn(scenePoint);
  }
}

PreviewDialog::PreviewDialog(QPrinter *printer, std::function<void(QPrinter *)> paint,
                             QWidget *parent)
    : QDialog(parent), view_(new PreviewView(printer)) {
  setWindowTitle(printUiText(PrintText::PreviewCaption));
  // The connection holds its own copy of `paint`, but whatever that function refers to must live
  // as long as the dialog.
  connect(view_, &QPrintPreviewWidget::paintRequested, this,
          [paint](QPrinter *target) { paint(target); });
  auto *bar = new QToolBar;
  connect(bar->addAction(printUiText(PrintText::PreviewPrint)), &QAction::triggered, this, [this] {
    // Set before accept() closes the dialog, so the caller finds it afterwards; Close goes through
    // reject() and leaves it false.
    printRequested_ = true;
    accept();
  });
  connect(bar->addAction(printUiText(PrintText::PreviewNext)), &QAction::triggered, this,
          [this] { view_->setCurrentPage(view_->currentPage() + 1); });
  connect(bar->addAction(printUiText(PrintText::PreviewPrevious)), &QAction::triggered, this,
          [this] { view_->setCurrentPage(view_->currentPage() - 1); });
  connect(bar->addAction(printUiText(PrintText::PreviewZoomIn)), &QAction::triggered, view_,
          &PreviewView::zoomInStep);
  connect(bar->addAction(printUiText(PrintText::PreviewZoomOut)), &QAction::triggered, view_,
          &PreviewView::zoomOutStep);
  connect(bar->addAction(printUiText(PrintText::PreviewClose)), &QAction::triggered, this,
          &PreviewDialog::reject);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(view_);
  resize(700, 800);
}
