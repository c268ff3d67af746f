// BreakpointMargin: paints one cell per visible table line, h/4 .. 3h/4
// across and h/2 high from a quarter line below the line's top, where h is
// the line height: a blue dot for a breakpoint (with a white centre when
// it carries a condition), a yellow arrow pointing right at the stop line.
#include "windows/breakpoint_margin.h"

#include "resources/breakpoint_messages.h"
#include "session/breakpoints.h"
#include "windows/margin_accessible.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPolygon>
#include <QStyleHints>
#include <QTextBlock>
#include <QToolTip>
#include <algorithm>

namespace {

const QColor kDotColour(0, 0, 255);
const QColor kArrowColour(255, 255, 0);
const QColor kConditionCentre(255, 255, 255);

// A breakpoint's dot in its cell; a condition shows as a white centre a
// third of the dot across, so that the dot reads as a ring.
void paintBreakpointDot(QPainter &painter, const QRect &cell, bool conditional) {
  painter.setBrush(kDotColour);
  painter.drawEllipse(cell);
  if (conditional) {
    const int inset = std::max(1, cell.width() / 3);
    painter.setBrush(kConditionCentre);
    painter.drawEllipse(cell.adjusted(inset, inset, -inset, -inset));
  }
}

} // namespace

BreakpointMargin::BreakpointMargin(QPlainTextEdit &editor, const Breakpoints *breakPoints,
                                   StopLineSource stopLine)
    : QWidget(&editor), editor_(editor), breakPoints_(breakPoints), stopLine_(std::move(stopLine)) {
  MarginAccessible::install();
  setAccessibleName(breakpointText(BreakpointText::MarginName));
  editor.installEventFilter(this);
  connect(&editor, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
    if (dy != 0) {
      scroll(0, dy);
    } else {
      update(0, rect.y(), width(), rect.height());
    }
  });
  // The line numbers' column widens when the table gets another digit.
  connect(editor.document(), &QTextDocument::blockCountChanged, this, [this](int lines) {
    if (columns_.measure(editor_.font(), lines)) {
      layOut();
    }
  });
  updateAccessibleText();
}

int BreakpointMargin::lineHeight(const QPlainTextEdit &editor) {
  return QFontMetrics(editor.font()).height();
}

QMargins BreakpointMargin::viewportMargins() const {
  return QMargins(stripWidth() + columns_.width(), 1, 1, 1);
}

void BreakpointMargin::setColumns(const MarginColumns &shown) {
  columns_.setShown(shown);
  layOut();
}

void BreakpointMargin::setHitCounts(const HitCounts *counts) {
  columns_.setHitCounts(counts);
  update();
}

void BreakpointMargin::layOut() {
  columns_.measure(editor_.font(), editor_.document()->blockCount());
  const QMargins margins = viewportMargins();
  Q_EMIT viewportMarginsChanged(margins);
  const QRect viewport = editor_.viewport()->geometry();
  setGeometry(editor_.contentsRect().left(), viewport.top(), margins.left(), viewport.height());
  update();
  updateAccessibleText();
}

bool BreakpointMargin::eventFilter(QObject *watched, QEvent *event) {
  if (watched == &editor_ &&
      (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
    layOut();
  }
  return QWidget::eventFilter(watched, event);
}

QTextBlock BreakpointMargin::firstVisibleBlock() const {
  return editor_.cursorForPosition(QPoint(0, 0)).block();
}

// The top of a block's first line, in the strip's coordinates (which are
// the viewport's, the strip standing beside it).
int BreakpointMargin::lineTop(const QTextBlock &block) const {
  return editor_.cursorRect(QTextCursor(block)).top();
}

int BreakpointMargin::stopLine() const { return stopLine_ ? stopLine_() : -1; }

int BreakpointMargin::lastVisibleLine() const {
  QTextBlock last = firstVisibleBlock();
  for (QTextBlock block = last; block.isValid() && lineTop(block) < height();
       block = block.next()) {
    last = block;
  }
  return last.blockNumber() + 1;
}

void BreakpointMargin::redrawLines(int first, int last) {
  updateAccessibleText();
  const QTextDocument &document = *editor_.document();
  const int h = lineHeight(editor_);
  const QTextBlock visible = firstVisibleBlock();
  const int a = first == -1 ? visible.blockNumber() + 1 : first;
  const int b = last == -1 ? document.blockCount() : last;
  const QTextBlock top =
      document.findBlockByNumber(std::max(std::min(a, b), visible.blockNumber() + 1) - 1);
  const QTextBlock bottom =
      document.findBlockByNumber(std::min(std::max(a, b), document.blockCount()) - 1);
  if (!top.isValid() || !bottom.isValid()) {
    return;
  }
  const int from = lineTop(top);
  const int to = lineTop(bottom) + h;
  if (to > 0 && from < height()) {
    update(0, from, width(), to - from);
  }
}

int BreakpointMargin::lineAt(int y) const {
  const QTextBlock block = editor_.cursorForPosition(QPoint(0, y)).block();
  if (!block.isValid() ||
      y >= lineTop(block) +
               editor_.document()->documentLayout()->blockBoundingRect(block).height()) {
    return -1;
  }
  return block.blockNumber() + 1;
}

// A double click toggles as one click does. Platforms deliver its second
// press as a press, as a double click, or as both; so whatever comes on the
// same line within the double-click time after a click is passed over.
void BreakpointMargin::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  event->accept();
  const int line = lineAt(event->position().toPoint().y());
  const bool partOfADoubleClick =
      line == lastClickedLine_ &&
      event->timestamp() - lastClickTime_ <
          ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  if (line <= 0 || partOfADoubleClick) {
    return;
  }
  lastClickedLine_ = line;
  lastClickTime_ = event->timestamp();
  Q_EMIT lineClicked(line);
}

void BreakpointMargin::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

QString BreakpointMargin::toolTipAt(const QPoint &point) const {
  if (point.x() < stripWidth()) {
    return conditionToolTip(lineAt(point.y()));
  }
  if (!columns_.onCounts(point.x() - stripWidth())) {
    return QString();
  }
  const int line = lineAt(point.y());
  return line > 0 ? columns_.toolTip(line) : QString();
}

bool BreakpointMargin::event(QEvent *event) {
  if (event->type() != QEvent::ToolTip) {
    return QWidget::event(event);
  }
  const auto *help = static_cast<QHelpEvent *>(event);
  const QString tip = toolTipAt(help->pos());
  if (tip.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), tip, this);
  }
  return true;
}

void BreakpointMargin::paintEvent(QPaintEvent *event) {
  updateAccessibleText();
  QPainter painter(this);
  painter.fillRect(event->rect(), editor_.palette().color(QPalette::Base));
  painter.setPen(Qt::NoPen);
  const int h = lineHeight(editor_);
  for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
    const int top = lineTop(block);
    if (top + h / 4 >= height()) {
      break;
    }
    paintLine(painter, block.blockNumber() + 1, top, h);
  }
}

// The cell of a line's dot and arrow: h/4 .. 3h/4 across, h/2 high from a
// quarter line below the line's top (cut at the strip's bottom).
BreakpointMargin::Cell BreakpointMargin::cellOf(int top, int h) const {
  const int t = top + h / 4;
  return {h / 4, t, 3 * h / 4, std::min(t + h / 2, rect().bottom())};
}

void BreakpointMargin::paintLine(QPainter &painter, int line, int top, int h) const {
  const Cell cell = cellOf(top, h);
  paintBreakpoint(painter, line, cell);
  paintStopArrow(painter, line, cell, h);
  columns_.paint(painter, editor_.palette(), stripWidth(), line, top, h, line == stopLine());
}

void BreakpointMargin::paintBreakpoint(QPainter &painter, int line, const Cell &cell) const {
  if (breakPoints_ == nullptr || !breakPoints_->isSet(line)) {
    return;
  }
  paintBreakpointDot(painter, QRect(QPoint(cell.left, cell.top), QPoint(cell.right, cell.bottom)),
                     breakPoints_->condition(line) != nullptr);
}

void BreakpointMargin::paintStopArrow(QPainter &painter, int line, const Cell &cell, int h) const {
  if (line != stopLine()) {
    return;
  }
  const int x0 = cell.left;
  const int t = cell.top;
  const int k = h / 2;
  const QPolygon arrow({QPoint(x0, t + k / 4), QPoint(x0 + k / 2, t + k / 4), QPoint(x0 + k / 2, t),
                        QPoint(x0 + k, t + k / 2), QPoint(x0 + k / 2, t + k),
                        QPoint(x0 + k / 2, t + 3 * k / 4), QPoint(x0, t + 3 * k / 4)});
  painter.setBrush(kArrowColour);
  painter.drawPolygon(arrow);
}

void BreakpointMargin::updateAccessibleText() {
  QStringList numbers;
  if (breakPoints_ != nullptr) {
    for (const int line : breakPoints_->lines()) {
      numbers.append(QString::number(line));
    }
  }
  QString description =
      numbers.isEmpty()
          ? breakpointText(BreakpointText::MarginNone)
          : breakpointText(BreakpointText::MarginLines).arg(numbers.join(QStringLiteral(", ")));
  description += conditionsDescription();
  if (stopLine() > 0) {
    description += u' ' + breakpointText(BreakpointText::MarginStop).arg(stopLine());
  }
  const QString columns =
      columns_.description(firstVisibleBlock().blockNumber() + 1, lastVisibleLine());
  if (!columns.isEmpty()) {
    description += u' ' + columns;
  }
  if (description != accessibleDescription()) {
    setAccessibleDescription(description);
  }
}

// " Conditions on lines 4, 9." for the breakpoints that carry one.
QString BreakpointMargin::conditionsDescription() const {
  if (breakPoints_ == nullptr || breakPoints_->conditions().empty()) {
    return QString();
  }
  QStringList numbers;
  for (const int line : breakPoints_->conditions().lines()) {
    numbers.append(QString::number(line));
  }
  return u' ' +
         breakpointText(BreakpointText::MarginConditions).arg(numbers.join(QStringLiteral(", ")));
}

// On a breakpoint's dot: its condition, if it has one.
QString BreakpointMargin::conditionToolTip(int line) const {
  const BreakpointCondition *condition =
      breakPoints_ != nullptr && line > 0 ? breakPoints_->condition(line) : nullptr;
  return condition != nullptr
             ? breakpointText(BreakpointText::ConditionToolTip).arg(condition->format())
             : QString();
}
