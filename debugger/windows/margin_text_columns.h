// MarginTextColumns: the two columns of the table window's margin right of
// the breakpoint strip: the line numbers (the stop line's in bold, in the
// text colour; the others dimmed) and the hit counts of the last run (a
// line whose change never matched shows a 0 on red). Either may be hidden;
// BreakpointMargin places them and asks them to paint one line at a time.
#pragma once

#include "session/margin_settings.h"

#include <QFont>
#include <QString>

class HitCounts;
class QPainter;
class QPalette;

class MarginTextColumns {
public:
  void setShown(const MarginColumns &shown) { shown_ = shown; }
  const MarginColumns &shown() const { return shown_; }
  // May be null: no counts.
  void setHitCounts(const HitCounts *counts) { counts_ = counts; }

  // Measures the columns for the editor's font and number of lines; true
  // when their width changed.
  bool measure(const QFont &font, int lineCount);
  int width() const { return numbersWidth_ + countsWidth_; }
  // Whether x, counted from the columns' left edge, lies on the counts.
  bool onCounts(int x) const { return countsWidth_ > 0 && x >= numbersWidth_ && x < width(); }

  // Paints line `line`, whose text line is `h` high from `top`, with the
  // columns' left edge at `left`.
  void paint(QPainter &painter, const QPalette &palette, int left, int line, int top, int h,
             bool stopLine) const;
  // The count's tool tip; empty when the counts are hidden or the line has none.
  QString toolTip(int line) const;
  // What a screen reader reads of lines first..last: the numbers and the counts shown.
  QString description(int first, int last) const;

private:
  void paintNumber(QPainter &painter, const QPalette &palette, int left, int line, int top, int h,
                   bool stopLine) const;
  void paintCount(QPainter &painter, const QPalette &palette, int left, int line, int top,
                  int h) const;

  MarginColumns shown_{false, false};
  const HitCounts *counts_ = nullptr;
  QFont font_;
  int numbersWidth_ = 0;
  int countsWidth_ = 0;
};
