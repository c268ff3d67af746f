// The edit view keeps the shaped glyphs of the lines in view between
// paints: what it paints after edits and scrolling must be what a fresh
// view of the same text paints, and lines out of view must give their
// glyphs up.
#include "editor/file_text_edit.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <memory>

namespace {

QByteArray tableLines(int count) {
  QByteArray text = "begin > store(total) '0' use(main)\n\ngroup(main)\n";
  for (int i = 3; i < count; ++i) {
    text += "'w" + QByteArray::number(i) + "' > 'x" + QByteArray::number(i) +
            "' incr(total)\tc change " + QByteArray::number(i) + "\n";
  }
  return text;
}

std::unique_ptr<FileTextEdit> shownView(const QByteArray &bytes) {
  auto view = std::make_unique<FileTextEdit>();
  view->setTableSyntax(TableColours::forPalette(view->palette()));
  view->setCursorWidth(0); // no blinking caret in the pictures compared
  view->resize(500, 300);
  view->setFileBytes(bytes);
  view->show();
  return view;
}

QImage painted(FileTextEdit &view) {
  QApplication::processEvents();
  return view.viewport()->grab().toImage();
}

// A fresh view of `view`'s text at its scroll position, painted.
QImage paintedAfresh(FileTextEdit &view) {
  auto fresh = shownView(view.fileBytes());
  QApplication::processEvents();
  fresh->verticalScrollBar()->setValue(view.verticalScrollBar()->value());
  return painted(*fresh);
}

bool keepsGlyphs(FileTextEdit &view, int line) {
  return view.document()->findBlockByNumber(line).layout()->cacheEnabled();
}

} // namespace

class ShapedLineCacheTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Each edit changes what lines in view show: typed text in a line's
  // colours, a line joined to another, and a begin line made a comment,
  // which changes the colours of the lines after it.
  void editsPaintAsAFreshView_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("removed");
    QTest::newRow("typed in a change") << 5 << 6 << QStringLiteral("store(x) 'q' ") << 0;
    QTest::newRow("a second wedge, wave underlined") << 6 << 0 << QStringLiteral("> ") << 0;
    QTest::newRow("lines joined") << 4 << 0 << QString() << 1;
    QTest::newRow("begin line made a comment") << 0 << 0 << QStringLiteral("c ") << 0;
  }
  void editsPaintAsAFreshView() {
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(int, removed);
    auto view = shownView(tableLines(60));
    painted(*view); // the lines in view shaped and kept
    QTextCursor cursor(view->document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    for (int i = 0; i < removed; ++i) {
      cursor.deletePreviousChar();
    }
    cursor.insertText(typed);
    QCOMPARE(painted(*view), paintedAfresh(*view));
  }

  // Scrolled far down and back: the lines of the first screen gave their
  // glyphs up on the way and are painted again as they were.
  void scrollingKeepsOnlyTheLinesInView() {
    auto view = shownView(tableLines(400));
    const QImage top = painted(*view);
    QVERIFY(keepsGlyphs(*view, 0));
    view->verticalScrollBar()->setValue(300);
    const QImage far = painted(*view);
    QVERIFY(!keepsGlyphs(*view, 0));
    QVERIFY(keepsGlyphs(*view, 305));
    QCOMPARE(far, paintedAfresh(*view));
    view->verticalScrollBar()->setValue(0);
    QCOMPARE(painted(*view), top);
    QVERIFY(!keepsGlyphs(*view, 305));
  }
};

QTEST_MAIN(ShapedLineCacheTest)
#include "shaped_line_cache_test.moc"
