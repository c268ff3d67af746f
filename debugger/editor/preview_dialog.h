// The print preview: PreviewView, a preview widget with three zoom
// levels (whole page, then two magnifications), and the dialog around it
// with its toolbar.
#pragma once

#include <QDialog>
#include <QPrintPreviewWidget>
#include <functional>
#include <optional>

class QPrinter;

// The zoom level: a click moves it on (0, 1, 2, 0, ...); Zoom In and Zoom
// Out step it within 0 to 2.
class PreviewZoom {
public:
  static constexpr int levels = 3;
  int level() const { return level_; }
  void next() { level_ = (level_ + 1) % levels; }
  void zoomIn() { level_ = qMin(level_ + 1, levels - 1); }
  void zoomOut() { level_ = qMax(level_ - 1, 0); }
  // The magnification of levels 1 and 2 (level 0 fits the whole page).
  static qreal factor(int level) { return level == 1 ? 1.0 : 2.0; }

private:
  int level_ = 0;
};

class PreviewView : public QPrintPreviewWidget {
  Q_OBJECT
public:
  explicit PreviewView(QPrinter *printer, QWidget *parent = nullptr);

  int zoomLevel() const { return zoom_.level(); }
  void zoomInStep();
  void zoomOutStep();
  // A click on a page at a point of the preview's viewport.
  void clickAt(const QPoint &viewportPoint);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // Shows the level, magnified about a point of the viewport (the current
  // page's top left without one).
  void applyZoom(std::optional<QPoint> about);

  PreviewZoom zoom_;
};

class PreviewDialog : public QDialog {
  Q_OBJECT
public:
  // `paint` draws the pages on the printer it is given.
  PreviewDialog(QPrinter *printer, std::function<void(QPrinter *)> paint,
                QWidget *parent = nullptr);

  PreviewView *view() const { return view_; }
  // The preview's Print button was pressed: the caller prints.
  bool printRequested() const { return printRequested_; }

private:
  PreviewView *view_;
  bool printRequested_ = false;
};
