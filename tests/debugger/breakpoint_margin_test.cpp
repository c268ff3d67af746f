// The breakpoint margin painted beside a plain text view: grabbed, with the
// colours tested at the cells of the dots and the stop-line arrow.
#include "session/breakpoints.h"
#include "windows/breakpoint_margin.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

namespace {

// A view wired as the table view wires the margin.
class View : public QPlainTextEdit {
public:
  Breakpoints points;
  int stopLine = -1;
  BreakpointMargin *margin;

  View() {
    QFont font(QStringLiteral("monospace"));
    font.setPixelSize(20);
    setFont(font);
    QStringList lines;
    for (int line = 1; line <= 60; ++line) {
      lines.append(QStringLiteral("line %1").arg(line));
    }
    setPlainText(lines.join(u'\n'));
    margin = new BreakpointMargin(*this, &points, [this] { return stopLine; });
    connect(margin, &BreakpointMargin::viewportMarginsChanged, this,
            [this](const QMargins &m) { setViewportMargins(m); });
    margin->layOut();
    resize(300, 300);
    show();
  }

  int h() const { return QFontMetrics(font()).height(); }
  // The top of a line's cell in the margin's coordinates.
  int cellTop(int line) const {
    return cursorRect(QTextCursor(document()->findBlockByNumber(line - 1))).top() + h() / 4;
  }
  QColor at(int x, int y) const { return margin->grab().toImage().pixelColor(x, y); }
  // The middle of the dot's cell, and a point on the arrow's shaft.
  QColor dot(int line) const { return at(h() / 2, cellTop(line) + h() / 4); }
  QColor shaft(int line) const { return at(h() / 4 + h() / 8, cellTop(line) + h() / 4); }
  QColor background() const { return palette().color(QPalette::Base); }
};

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
    QCOMPARE(view.at(1, view.cellTop(2) + view.h() / 4), view.background());

    view.stopLine = 5;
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
    view.setFont(font);
    QCOMPARE(view.margin->width(), view.h() + 2);
    QCOMPARE(view.viewport()->geometry().left(), view.contentsRect().left() + view.h() + 2);
    QCOMPARE(view.dot(3), kBlue);
  }

  void describesTheBreakpoints() {
    View view;
    QCOMPARE(view.margin->accessibleName(), QStringLiteral("Breakpoints"));
    QCOMPARE(view.margin->accessibleDescription(), QStringLiteral("No breakpoints."));
    view.points.set(40);
    view.points.set(3);
    view.stopLine = 7;
    view.margin->redrawLines(3, 3);
    QCOMPARE(view.margin->accessibleDescription(),
             QStringLiteral("Breakpoints on lines 3, 40. Stopped at line 7."));
  }
};

QTEST_MAIN(BreakpointMarginTest)
#include "breakpoint_margin_test.moc"
