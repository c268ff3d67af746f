// The breakpoint margin painted beside a plain text view: grabbed, with the
// colours tested at the cells of the dots and the stop-line arrow.
#include "session/breakpoints.h"
#include "session/hit_counts.h"
#include "windows/breakpoint_margin.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

namespace {

// A view wired as the table view wires the margin.
class View : public QPlainTextEdit {
public:
  // Declared ahead of margin because the constructor hands its address to the margin, so a test
  // changes the set directly.
  Breakpoints points;
  // -1 stands for a run that is not stopped. The margin asks for the value through the lambda
  // given to its constructor, so an assignment here is enough to move the arrow at the next paint.
  int stopLine = -1;
  BreakpointMargin *margin;

  View() {
    QFont font(QStringLiteral("monospace"));
    font.setPixelSize(20);
    setFont(font);
    QStringList lines;
    // Sixty lines of a 20-pixel font are far taller than the 300-pixel window, which gives the
    // scrolling tests room to scroll.
    for (int line = 1; line <= 60; ++line) {
      lines.append(QStringLiteral("line %1").arg(line));
    }
    setPlainText(lines.join(u'\n'));
    margin = new BreakpointMargin(*this, &points, [this] { return stopLine; });
    // Connected before layOut(), since margins announced during that call would otherwise be lost.
    // The view applies them itself because setViewportMargins() is protected in
    // QAbstractScrollArea.
    connect(margin, &BreakpointMargin::viewportMarginsChanged, this,
            [this](const QMargins &m) { setViewportMargins(m); });
    margin->layOut();
    resize(300, 300);
    show();
  }

  int h() const { return QFontMetrics(font()).height(); }
  // The top of a line's cell in the margin's coordinates.
  int cellTop(int line) const {
    // cursorRect() answers in viewport coordinates. They serve for the margin too because both
    // widgets share their top edge, which standsBesideTheViewport() checks. Lines count from 1 and
    // blocks from 0. With h() at 24, the cell begins 6 pixels below the top of the text line.
    return cursorRect(QTextCursor(document()->findBlockByNumber(line - 1))).top() + h() / 4;
  }
  // grab() renders the widget anew, so a changed breakpoint or stop line shows up here without
  // waiting for a paint event.
  QColor at(int x, int y) const { return margin->grab().toImage().pixelColor(x, y); }
  // The middle of the dot's cell, and a point on the arrow's shaft.
  QColor dot(int line) const { return at(h() / 2, cellTop(line) + h() / 4); }
  // With h() at 24 this samples x = 9, where dot() samples x = 12. The point lies inside the dot
  // as well, so one pixel tells arrow, dot and empty cell apart.
  QColor shaft(int line) const { return at(h() / 4 + h() / 8, cellTop(line) + h() / 4); }
  QColor background() const { return palette().color(QPalette::Base); }
};

// Colours are compared exactly, so the sample points must stay clear of smoothed edges.
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);

} // namespace

class BreakpointMarginTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void standsBesideTheViewport() {
    View view;
    QCOMPARE(view.margin->width(), view.h() + 2);
    QCOMPARE(view.viewport()->geometry().left(), view.contentsRect().left() + view.h() + 2);
    QCOMPARE(view.margin->geometry().top(), view.viewport()->geometry().top());
    QCOMPARE(view.margin->height(), view.viewport()->height());
  }

  void paintsDotsAndTheArrow() {
    View view;
    view.points.set(2);
    view.points.set(4);
    view.points.set(6);
    view.stopLine = 4;
    view.margin->redrawLines(-1, -1);
    QCOMPARE(view.dot(2), kBlue);
    QCOMPARE(view.shaft(2), kBlue);
    QCOMPARE(view.dot(3), view.background());
    QCOMPARE(view.shaft(4), kYellow);
    QCOMPARE(view.dot(6), kBlue);
    // One pixel from the left edge, in the row of a dot, the strip keeps its background: the dot
    // does not fill the strip's width.
    QCOMPARE(view.at(1, view.cellTop(2) + view.h() / 4), view.background());

    view.stopLine = 5;
    // Once the arrow has moved on, the breakpoint it covered is visible again.
    QCOMPARE(view.shaft(4), kBlue);
    QCOMPARE(view.shaft(5), kYellow);

    view.stopLine = -1; // the run ended
    QCOMPARE(view.shaft(5), view.background());
    QCOMPARE(view.dot(4), kBlue);
  }

  void followsScrolling() {
    View view;
    view.points.set(12);
    view.points.set(13);
    view.points.clear(13);
    view.verticalScrollBar()->setValue(10);
    QCOMPARE(view.cursorForPosition(QPoint(0, 0)).blockNumber(), 10);
    QVERIFY(view.cellTop(12) < view.margin->height());
    QCOMPARE(view.dot(12), kBlue);
    QCOMPARE(view.dot(11), view.background());
    QCOMPARE(view.dot(13), view.background());
  }

  void followsFontChanges() {
    View view;
    view.points.set(3);
    QFont font = view.font();
    font.setPixelSize(32);
    // No layOut() follows here, so the margin has to notice the new font by itself. h() reads the
    // current font, and the expected widths grow with it.
    view.setFont(font);
    QCOMPARE(view.margin->width(), view.h() + 2);
    QCOMPARE(view.viewport()->geometry().left(), view.contentsRect().left() + view.h() + 2);
    QCOMPARE(view.dot(3), kBlue);
  }

  void describesTheBreakpoints() {
    View view;
    QCOMPARE(view.margin->accessibleName(), QStringLiteral("Breakpoints"));
    QCOMPARE(view.margin->accessibleDescription(), QStringLiteral("No breakpoints."));
    // Set in descending order, while the description must list the lines ascending.
    view.points.set(40);
    view.points.set(3);
    view.stopLine = 7;
    view.margin->redrawLines(3, 3);
    QCOMPARE(view.margin->accessibleDescription(),
             QStringLiteral("Breakpoints on lines 3, 40. Stopped at line 7."));
    // A screen reader reads it as the margin's text.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(view.margin);
    QVERIFY(accessible != nullptr && accessible->textInterface() != nullptr);
    QCOMPARE(accessible->textInterface()->text(0, -1), view.margin->accessibleDescription());
    // The end offset is exclusive: 0 to 11 yields the eleven letters of the first word.
    QCOMPARE(accessible->textInterface()->text(0, 11), QStringLiteral("Breakpoints"));
  }

  // The columns right of the strip: line numbers and hit counts.
  void columnsWidenTheMarginByWhatTheyShow() {
    View view;
    const int strip = view.h() + 2;
    // The first flag shows the line numbers, the second the hit counts.
    view.margin->setColumns({true, false});
    const int numbers = view.margin->width() - strip;
    // Two digits' room at least, and the room of the widest line number.
    QVERIFY(numbers > view.fontMetrics().horizontalAdvance(QStringLiteral("99")));
    view.margin->setColumns({true, true});
    QVERIFY(view.margin->width() > strip + numbers);
    QCOMPARE(view.viewport()->geometry().left(), view.contentsRect().left() + view.margin->width());
    view.margin->setColumns({false, false});
    QCOMPARE(view.margin->width(), strip);

    // A hundredth line needs a third digit.
    view.margin->setColumns({true, false});
    // The 40 line breaks make 41 further lines, taking the 60 of the view to 101.
    view.appendPlainText(QString(40, u'\n'));
    QVERIFY(view.margin->width() - strip > numbers);
  }

  void clickOnANumberTogglesAsTheStripDoes() {
    View view;
    view.margin->setColumns({true, true});
    QSignalSpy clicks(view.margin, &BreakpointMargin::lineClicked);
    const int y = view.cellTop(3) + view.h() / 4;
    // The strip is h() + 2 wide, so h() + 4 lands just right of it, among the numbers.
    QTest::mouseClick(view.margin, Qt::LeftButton, {}, QPoint(view.h() + 4, y));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 3);
  }

  void showTheCountsOfARunAndTheirToolTips() {
    View view;
    HitCounts counts;
    counts.startRun("'a' > 'x'\n'b' > 'y'\n");
    // A count of six digits makes the grouping commas of the tool tip visible.
    for (int i = 0; i < 123456; ++i) {
      counts.countMatch(1);
    }
    view.margin->setHitCounts(&counts);
    view.margin->setColumns({true, true});
    // Half a line height in from the right edge is inside the counts column, the last one. The
    // value holds just while both columns are shown.
    const int countsX = view.margin->width() - view.h() / 2;
    const auto countAt = [&](int line) {
      return QPoint(countsX, view.cellTop(line) + view.h() / 4);
    };
    QCOMPARE(view.margin->toolTipAt(countAt(1)), QStringLiteral("Line 1: 123,456 matches"));
    QCOMPARE(view.margin->toolTipAt(QPoint(view.h() / 2, countAt(1).y())), QString());
    QCOMPARE(view.margin->toolTipAt(countAt(2)), QString()); // the run goes on
    QCOMPARE(view.at(countsX - 2, countAt(2).y()), view.background());

    counts.finishRun(); // line 2's change never matched: a red cell
    view.margin->update();
    QCOMPARE(view.margin->toolTipAt(countAt(2)),
             QStringLiteral("Line 2: no match in the whole run: the rule never fired"));
    // The cell is sampled nearer the right edge, and its colour is tested by range, so the exact
    // shade of red may change.
    const QColor cell = view.at(view.margin->width() - view.h() / 4 - 1, countAt(2).y());
    QVERIFY2(cell.red() > 150 && cell.green() < 80, qPrintable(cell.name()));
    view.margin->redrawLines(-1, -1);
    QVERIFY2(view.margin->accessibleDescription().contains(
                 QStringLiteral("Hit counts: line 1: 123,456, line 2: never matched.")),
             qPrintable(view.margin->accessibleDescription()));

    view.margin->setColumns({true, false}); // hidden counts give no tool tip
    // The width is read again because hiding the counts has narrowed the margin. Its last pixel
    // now belongs to the line numbers.
    QCOMPARE(view.margin->toolTipAt(QPoint(view.margin->width() - 1, countAt(1).y())), QString());
  }

  void describeTheNumbersShown() {
    View view;
    view.margin->setColumns({true, false});
    view.verticalScrollBar()->setValue(10);
    view.margin->redrawLines(-1, -1);
    const QString description = view.margin->accessibleDescription();
    // Scrolled by 10, the first line shown is 11. The last one depends on the font's height, so
    // the comparison stops before it.
    QVERIFY2(description.startsWith(QStringLiteral("No breakpoints. Line numbers 11 to ")),
             qPrintable(description));
  }
};

QTEST_MAIN(BreakpointMarginTest)
#include "breakpoint_margin_test.moc"
