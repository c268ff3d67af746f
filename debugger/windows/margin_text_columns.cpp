// MarginTextColumns: each column a quarter line of room on both sides of
// its text, the numbers and counts right-aligned so that their digits line
// up.
#include "windows/margin_text_columns.h"

#include "resources/margin_texts.h"
#include "session/hit_count_text.h"
#include "session/hit_counts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace {

// A count is green, darker on a light background, lighter on a dark one;
// a change that never matched shows its 0 in white on red on either.
QColor countColour(const QPalette &palette) {
  // Base is the background behind text; a lightness below 128, on a scale of 0 to 255, counts as
  // dark.
  return palette.color(QPalette::Base).lightness() < 128 ? QColor(120, 210, 120)
                                                         : QColor(0, 115, 0);
}
const QColor kNeverMatchedBackground(200, 30, 30);
const QColor kNeverMatchedText(255, 255, 255);

// Divides by ten until one digit is left: 1234 becomes 123, 12, 1 and gives 4. Zero gives 1.
int digitsOf(int number) {
  int digits = 1;
  for (; number >= 10; number /= 10) {
    ++digits;
  }
  return digits;
}

} // namespace

// Besides measuring, this keeps the font for painting. A width of 0 is how the other methods know
// a hidden column, so setShown takes effect only with the next measure.
bool MarginTextColumns::measure(const QFont &font, int lineCount) {
  font_ = font;
  const QFontMetrics metrics(font);
  const int pad = metrics.height() / 4;
  // Two digits at least, so that the column keeps its width from 9 to 10 lines. With a font height
  // of 16 and digits 8 wide, 250 lines need 3 * 8 + 2 * 4 = 32.
  const int numbers =
      shown_.lineNumbers
          ? metrics.horizontalAdvance(QString(std::max(2, digitsOf(lineCount)), u'9')) + 2 * pad
          : 0;
  // Four digits wide whatever the counts are, so that a run raising them never moves the text.
  const int counts =
      shown_.hitCounts ? metrics.horizontalAdvance(QStringLiteral("9999")) + 2 * pad : 0;
  // Compared one by one, as one column may gain what the other loses while the sum stays the same.
  const bool changed = numbers != numbersWidth_ || counts != countsWidth_;
  numbersWidth_ = numbers;
  countsWidth_ = counts;
  return changed;
}

void MarginTextColumns::paint(QPainter &painter, const QPalette &palette, int left, int line,
                              int top, int h, bool stopLine) const {
  painter.save(); // the strip paints its dots and arrows without a pen
  if (numbersWidth_ > 0) {
    paintNumber(painter, palette, left, line, top, h, stopLine);
  }
  // Without a HitCounts object the column keeps its width and stays blank.
  if (countsWidth_ > 0 && counts_ != nullptr) {
    paintCount(painter, palette, left + numbersWidth_, line, top, h);
  }
  painter.restore();
}

void MarginTextColumns::paintNumber(QPainter &painter, const QPalette &palette, int left, int line,
                                    int top, int h, bool stopLine) const {
  // A copy, so that the bold of the stop line does not reach the counts, which are painted with
  // font_.
  QFont font = font_;
  font.setBold(stopLine);
  painter.setFont(font);
  painter.setPen(palette.color(stopLine ? QPalette::Text : QPalette::PlaceholderText));
  const int pad = h / 4;
  painter.drawText(QRect(left + pad, top, numbersWidth_ - 2 * pad, h),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(line));
}

void MarginTextColumns::paintCount(QPainter &painter, const QPalette &palette, int left, int line,
                                   int top, int h) const {
  // No value leaves the line blank; a count of 0 is a value and is drawn.
  const std::optional<std::uint64_t> count = counts_->shownCount(line);
  if (!count) {
    return;
  }
  const int pad = h / 4;
  const QRect text(left + pad, top, countsWidth_ - 2 * pad, h);
  painter.setFont(font_);
  if (counts_->neverMatched(line)) {
    // Filled before the digits, which it would otherwise cover. With h = 16 the pad is 4: the red
    // reaches 2 pixels past the text on both sides and is 14 high, which keeps marks on
    // neighbouring lines apart.
    painter.fillRect(text.adjusted(-pad / 2, 1, pad / 2, -1), kNeverMatchedBackground);
    painter.setPen(kNeverMatchedText);
  } else {
    painter.setPen(countColour(palette));
  }
  painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, shortCount(*count));
}

QString MarginTextColumns::toolTip(int line) const {
  return countsWidth_ > 0 && counts_ != nullptr ? hitCountToolTip(*counts_, line) : QString();
}

QString MarginTextColumns::description(int first, int last) const {
  QString text;
  if (numbersWidth_ > 0 && first <= last) {
    // Each arg() fills the lowest-numbered marker left, so the order of the two calls matters.
    text = marginText(MarginText::LineNumbersShown).arg(first).arg(last);
  }
  if (countsWidth_ > 0 && counts_ != nullptr) {
    const QString counts = hitCountsDescription(*counts_, first, last);
    if (!counts.isEmpty()) {
      // The space only parts two sentences; with the numbers hidden the text begins with the
      // counts.
      text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + counts;
    }
  }
  return text;
}
