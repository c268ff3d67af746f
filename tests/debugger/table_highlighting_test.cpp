// The table window's highlighting through the real windows: on at first,
// switched by View > Syntax Highlighting and kept in the settings, sharing
// the document with the byte marks of a file that is not all UTF-8.
#include "editor/text_highlighter.h"
#include "session_fixture.h"
#include "windows/table_view.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The format ranges the highlighter gave a line (from 1).
QList<QTextLayout::FormatRange> formatsOf(EditView *view, int line) {
  return view->document()->findBlockByNumber(line - 1).layout()->formats();
}

// The foreground colour at a column of a line, invalid where none is set.
QColor colourAt(EditView *view, int line, int column) {
  for (const QTextLayout::FormatRange &range : formatsOf(view, line)) {
    if (column >= range.start && column < range.start + range.length &&
        range.format.hasProperty(QTextFormat::ForegroundBrush)) {
      return range.format.foreground().color();
    }
  }
  return {};
}

// The format a line's column is shown in: the last range over it wins.
QTextCharFormat formatAt(FileTextEdit *view, int line, int column) {
  QTextCharFormat format;
  for (const QTextLayout::FormatRange &range :
       view->document()->findBlockByNumber(line - 1).layout()->formats()) {
    if (column >= range.start && column < range.start + range.length) {
      format = range.format;
    }
  }
  return format;
}

bool hasByteMarkAt(EditView *view, int line, int column) {
  for (const QTextLayout::FormatRange &range : formatsOf(view, line)) {
    if (column >= range.start && column < range.start + range.length &&
        range.format.background().color() == QColor(192, 0, 0)) {
      return true;
    }
  }
  return false;
}

} // namespace

class TableHighlightingTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void toggleSwitchesColoursAndIsKept() {
    SessionFixture f("c a comment\n'a' > store(x) 'b'\n", "ab\n");
    EditView *table = f.view(WindowKind::Table);
    QTRY_VERIFY(colourAt(table, 1, 0).isValid()); // the comment
    QVERIFY(f.frame().commandStates()[commandIndex(CommandId::ViewSyntaxHighlighting)].checked);
    const QColor keyword = colourAt(table, 2, 6);
    QVERIFY(keyword.isValid());
    QVERIFY(keyword != colourAt(table, 2, 12)); // the store's name has a colour of its own

    f.frame().runCommand(CommandId::ViewSyntaxHighlighting);
    QVERIFY(formatsOf(table, 1).isEmpty());
    QVERIFY(formatsOf(table, 2).isEmpty());
    QCOMPARE(table->document()->findChild<TextHighlighter *>(), nullptr);
    f.frame().updateCommandStates();
    QVERIFY(!f.frame().commandStates()[commandIndex(CommandId::ViewSyntaxHighlighting)].checked);

    f.exitAndStartAgain();
    QCOMPARE(f.app->settings().readInt("Settings", "SyntaxHighlighting", 1), 0);
    table = f.view(WindowKind::Table);
    QCOMPARE(table->document()->findChild<TextHighlighter *>(), nullptr); // nothing to colour
    QVERIFY(formatsOf(table, 2).isEmpty());
    f.frame().runCommand(CommandId::ViewSyntaxHighlighting);
    QTRY_COMPARE(colourAt(table, 2, 6), keyword);
  }

  // A dark palette (the desktop switched to dark) gets colours of its own,
  // made for a dark background; back to light, the light ones again.
  void coloursFollowThePalette() {
    SessionFixture f("'a' > store(x)\n", "a\n");
    EditView *table = f.view(WindowKind::Table);
    QTRY_VERIFY(colourAt(table, 1, 6).isValid());
    const QColor light = colourAt(table, 1, 6);
    QVERIFY(light.lightness() < 128);
    const QPalette original = table->palette();
    QPalette dark = original;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    table->setPalette(dark);
    QTRY_VERIFY(colourAt(table, 1, 6) != light);
    QCOMPARE(colourAt(table, 1, 6),
             TableColours::forPalette(dark).format(TokenClass::Keyword).foreground().color());
    QVERIFY(colourAt(table, 1, 6).lightness() > light.lightness() + 40);
    table->setPalette(original);
    QTRY_COMPARE(colourAt(table, 1, 6), light);
  }

  // A byte order mark before the first line is no part of its first word.
  void byteOrderMarkIsPassedOver() {
    SessionFixture f("\xEF\xBB\xBF"
                     "begin > utf8\n'a' > 'b'\n",
                     "a\n");
    EditView *table = f.view(WindowKind::Table);
    QTRY_VERIFY(colourAt(table, 1, 1).isValid());
    QCOMPARE(table->document()->firstBlock().text().left(6), QString(QChar(0xFEFF)) + "begin");
    QCOMPARE(
        colourAt(table, 1, 1),
        TableColours::forPalette(table->palette()).format(TokenClass::Begin).foreground().color());
  }

  // A settings file that never had the toggle changed gets no key for it.
  void untouchedToggleWritesNothing() {
    SessionFixture f("'a' > 'b'\n", "a\n");
    f.exitAndStartAgain();
    QVERIFY(!f.app->settings().readString("Settings", "SyntaxHighlighting").size());
  }

  void byteMarksAndSyntaxShareTheDocument() {
    // A UTF-8 file with one byte (0xFF) that is none: a byte mark.
    SessionFixture f("'\xc3\xa9\xff' > dup\n", "a\n");
    EditView *table = f.view(WindowKind::Table);
    QTRY_VERIFY(colourAt(table, 1, 0).isValid());
    QCOMPARE(table->document()->findChildren<QSyntaxHighlighter *>().size(), 1);
    QVERIFY(hasByteMarkAt(table, 1, 2));
    f.frame().runCommand(CommandId::ViewSyntaxHighlighting);
    QVERIFY(hasByteMarkAt(table, 1, 2));
    QVERIFY(!colourAt(table, 1, 7).isValid()); // dup in no colour of its own
    QCOMPARE(table->document()->findChildren<QSyntaxHighlighter *>().size(), 1);
  }

  // Blanks between tokens may share a coloured token's run, but take no
  // face or underline from a token: a bold blank is wider in some fonts and
  // an underlined one shows. The tokens stay as they were: bold keywords,
  // a wavy line under words the compiler refuses.
  void blanksBetweenTokensLookAsBefore() {
    const QStringList lines = {
        QStringLiteral("begin  >  store(x)  'a'  nl  use(main)"),
        QStringLiteral("group(main)  "),
        QStringLiteral("'a'  >  'b'  back(1)  frob  stor(y)  dup  65  (z)  > c a note"),
    };
    FileTextEdit view;
    view.setTableSyntax(TableColours::forPalette(view.palette()));
    view.setFileBytes(lines.join(u'\n').toUtf8());
    QApplication::processEvents();
    for (int line = 0; line < lines.size(); ++line) {
      const QString &text = lines[line];
      const qsizetype checked =
          text.contains(QStringLiteral(" c ")) ? text.indexOf(" c ") : text.size();
      for (qsizetype column = 0; column < checked; ++column) {
        if (text[column] != u' ') {
          continue;
        }
        const QTextCharFormat format = formatAt(&view, line + 1, int(column));
        QVERIFY2(format.fontWeight() <= QFont::Normal && !format.fontItalic() &&
                     format.underlineStyle() == QTextCharFormat::NoUnderline,
                 qPrintable(QStringLiteral("line %1 column %2").arg(line + 1).arg(column)));
      }
    }
    QCOMPARE(formatAt(&view, 3, 13).fontWeight(), int(QFont::Bold));                   // back
    QCOMPARE(formatAt(&view, 3, 22).underlineStyle(), QTextCharFormat::WaveUnderline); // frob
    QCOMPARE(formatAt(&view, 3, 46).underlineStyle(), QTextCharFormat::WaveUnderline); // (z)
  }
};

QTEST_MAIN(TableHighlightingTest)
#include "table_highlighting_test.moc"
