// BreakpointMargin: the strip at the left of the table view that shows the
// breakpoints (blue dots, ringed when they carry a condition) and, while a
// run stands, the arrow of its stop line (yellow); right of it, when shown,
// the line numbers and the hit counts (MarginTextColumns). It paints, gives
// a count's tool tip, and reports a click beside a line (the view toggles
// that line's breakpoint); the editor does everything else.
//
// Wiring into a QPlainTextEdit subclass (setViewportMargins is protected,
// so the view applies the margins the strip asks for):
//
//   margin_ = new BreakpointMargin(*this, &breakPoints, stopLine);
//   connect(margin_, &BreakpointMargin::viewportMarginsChanged, this,
//           [this](const QMargins &m) { setViewportMargins(m); });
//   margin_->layOut();
//
// After that the strip follows the view's resizes, font changes, scrolling
// and edits by itself.
#pragma once

#include "windows/margin_text_columns.h"

#include <QWidget>
#include <functional>

class Breakpoints;
class HitCounts;
class QPainter;
class QPlainTextEdit;
class QTextBlock;

class BreakpointMargin : public QWidget {
  Q_OBJECT
public:
  // The line a run stands at, or -1 while no run is active.
  using StopLineSource = std::function<int()>;

  // `breakPoints` and `stopLine` may be null: no dots, no arrow.
  BreakpointMargin(QPlainTextEdit &editor, const Breakpoints *breakPoints, StopLineSource stopLine);

  // The line height of the editor's font.
  static int lineHeight(const QPlainTextEdit &editor);
  // The editor's viewport margins beside the margin: its width (the
  // strip's line height + 2 and the columns shown) on the left, 1 on the
  // other sides.
  QMargins viewportMargins() const;

  // The line numbers and hit counts shown or hidden; the margin lays
  // itself out again.
  void setColumns(const MarginColumns &shown);
  const MarginColumns &columns() const { return columns_.shown(); }
  // The counts the margin shows (may be null); repaint after they change.
  void setHitCounts(const HitCounts *counts);
  // The tool tip at a point of the margin: a count's number in full, or
  // on a breakpoint's dot its condition.
  QString toolTipAt(const QPoint &point) const;

  // Repaints the cells of lines first..last (from 1, either order); -1
  // stands for the first or last visible line.
  void redrawLines(int first, int last);
  // Asks for the viewport margins again and places the strip beside the
  // viewport; after a font change and at every resize.
  void layOut();
  // The line (from 1) beside a vertical position of the strip; -1 below
  // the last line.
  int lineAt(int y) const;

Q_SIGNALS:
  void viewportMarginsChanged(const QMargins &margins);
  // A left click beside a line (from 1); a double click counts once.
  void lineClicked(int line);

protected:
  bool event(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QTextBlock firstVisibleBlock() const;
  int lineTop(const QTextBlock &block) const;
  int stopLine() const;
  int stripWidth() const { return lineHeight(editor_) + 2; }
  int lastVisibleLine() const;
  // Where a line's dot and arrow go, in the strip's coordinates.
  struct Cell {
    int left, top, right, bottom;
  };
  Cell cellOf(int lineTop, int h) const;
  void paintLine(QPainter &painter, int line, int top, int h) const;
  void paintBreakpoint(QPainter &painter, int line, const Cell &cell) const;
  void paintStopArrow(QPainter &painter, int line, const Cell &cell, int h) const;
  void updateAccessibleText();
  QString conditionsDescription() const;
  QString conditionToolTip(int line) const;

  QPlainTextEdit &editor_;
  const Breakpoints *breakPoints_;
  StopLineSource stopLine_;
  MarginTextColumns columns_;
  // The last click that toggled, to know the rest of a double click.
  int lastClickedLine_ = -1;
  ulong lastClickTime_ = 0;
};
