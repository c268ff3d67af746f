// The edit view repaints what an edit changed: the line typed in alone,
// also when the line was highlighted again; the lines after it as well when
// the edit changed their colours or moved them.
#include "editor/file_text_edit.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QTextBlock>

namespace {

// The part of a widget painted since it was last emptied.
class PaintedArea : public QObject {
public:
  explicit PaintedArea(QWidget *widget) { widget->installEventFilter(this); }
  QRegion region;

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) {
      region += static_cast<QPaintEvent *>(event)->region();
    }
    return false;
  }
};

QByteArray tableLines(int count) {
  QByteArray text = "begin > store(total) '0' use(main)\n\ngroup(main)\n";
  for (int i = 3; i < count; ++i) {
    text += "'w" + QByteArray::number(i) + "' > 'x" + QByteArray::number(i) + "' incr(total)\n";
  }
  return text;
}

} // namespace

class EditDocumentLayoutTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void repaintsWhatTheEditChanged_data() {
    QTest::addColumn<bool>("colours");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("linesAfter"); // whether the lines below are repainted
    QTest::newRow("plain, a letter") << false << 5 << QStringLiteral("x") << false;
    QTest::newRow("colours, a letter") << true << 5 << QStringLiteral("x") << false;
    QTest::newRow("colours, a keyword") << true << 5 << QStringLiteral(" dup") << false;
    QTest::newRow("colours, a line end") << true << 5 << QStringLiteral("\n") << true;
    // A comment mark before begin ends the begin section there: the lines
    // after it lose their tint.
    QTest::newRow("colours, the begin section ended") << true << 0 << QStringLiteral("c ") << true;
  }
  void repaintsWhatTheEditChanged() {
    QFETCH(bool, colours);
    QFETCH(int, line);
    QFETCH(QString, typed);
    QFETCH(bool, linesAfter);
    FileTextEdit view;
    if (colours) {
      view.setTableSyntax(TableColours::forPalette(view.palette()));
    }
    view.resize(500, 300);
    view.setFileBytes(tableLines(40));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
    const QTextBlock block = view.document()->findBlockByNumber(line);
    const QTextCursor cursor(block);
    view.setTextCursor(cursor);
    const QRect lineArea = view.cursorRect(cursor); // the line's height
    PaintedArea painted(view.viewport());
    for (QChar c : typed) {
      c == u'\n' ? QTest::keyClick(&view, Qt::Key_Return) : QTest::keyClicks(&view, QString(c));
    }
    QApplication::processEvents();
    QVERIFY(!painted.region.isEmpty());
    const QRect bounds = painted.region.boundingRect();
    QVERIFY(bounds.top() <= lineArea.top() + 1);
    if (linesAfter) {
      QVERIFY(bounds.bottom() >= view.viewport()->height() - 1);
    } else {
      QVERIFY2(bounds.bottom() <= lineArea.bottom() + 1,
               qPrintable(QStringLiteral("painted to %1, the line ends at %2")
                              .arg(bounds.bottom())
                              .arg(lineArea.bottom())));
    }
  }
};

QTEST_MAIN(EditDocumentLayoutTest)
#include "edit_document_layout_test.moc"
