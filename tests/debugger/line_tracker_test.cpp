// Breakpoints and error positions following the table text through real
// edits of a QPlainTextEdit: keys, cut, paste, undo and a Replace All made
// with text cursors.
#include "session/breakpoints.h"
#include "session/line_tracker.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

using Lines = std::vector<int>;
// Edits a real QPlainTextEdit and checks where breakpoints and error positions end up. A Fixture
// joins the editor, the breakpoints and a LineTracker on the editor's document, and its run method
// turns an Edit value into key presses, clipboard calls or cursor work. The table-driven test
// pairs each Edit with the breakpoint lines before and after it, while the other tests call the
// Fixture's helpers directly. Lines count from 1 here but text blocks count from 0, so the helpers
// convert between them.
Q_DECLARE_METATYPE(Lines)

namespace {

// Lets a data row carry an edit as a value. Each one needs its case in Fixture::run, and the line
// numbers in the names refer to kText.
enum class Edit {
  EnterInsideLine5,
  EnterAtStartOfLine5,
  BackspaceAtStartOfLine6,
  DeleteAtEndOfLine5,
  TypeOverLines6To7,
  CutLines6To7,
  CutAndPasteBack,
  PasteTwoLinesInsideLine5,
  UndoEnter,
  UndoCut,
  ReplaceAllSplittingLines,
  ReplaceAllJoiningLines,
  ReplaceAllUndone,
};

// Ten lines; lines 3 and 7 end with ";" and hold "a; " in their middle.
const QString kText = QStringLiteral("l1\nl2\nx a; 3;\nl4\nline5\nl6\nx a; 7;\nl8\nl9\nl10");

// The tracker is declared last so that it is destroyed first, while the document and breakpoints
// it was given still exist.
struct Fixture {
  QPlainTextEdit editor;
  Breakpoints points;
  std::vector<PositionShift> errorShifts;
  std::unique_ptr<LineTracker> tracker;

  Fixture(const QString &text, const Lines &lines) {
    editor.setPlainText(text);
    for (const int line : lines) {
      points.set(line);
    }
    // Made after setPlainText, so that filling the editor is not taken for an edit that moves the
    // breakpoints.
    tracker = std::make_unique<LineTracker>(*editor.document(), points);
    tracker->setErrorShiftHandler([this](const PositionShift &s) { errorShifts.push_back(s); });
  }

  // Takes a line from 1 and a column from 0; a negative column means the end of the line.
  void placeCaret(int line, int column) {
    const QTextBlock block = editor.document()->findBlockByNumber(line - 1);
    QTextCursor cursor(block);
    // A block's length includes its separator, so line5 has length 6 and its end is at column 5.
    cursor.setPosition(block.position() + (column < 0 ? block.length() - 1 : column));
    editor.setTextCursor(cursor);
  }
  // Selects from the start of `first` to the start of the line after `last`.
  void selectLines(int first, int last) {
    QTextCursor cursor(editor.document()->findBlockByNumber(first - 1));
    cursor.setPosition(editor.document()->findBlockByNumber(last).position(),
                       QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
  }
  void key(Qt::Key key) { QTest::keyClick(&editor, key); }

  // Replaces every `from` by `to` in one undo step, as Replace All does.
  void replaceAll(const QString &from, const QString &to) {
    QTextCursor cursor(editor.document());
    cursor.beginEditBlock();
    // Each search starts behind the text just inserted, so a replacement is never searched again.
    // Offsets in the plain text serve as cursor positions because a line end counts as one in
    // both.
    for (qsizetype at = editor.toPlainText().indexOf(from); at >= 0;
         at = editor.toPlainText().indexOf(from, at + to.size())) {
      cursor.setPosition(int(at));
      cursor.setPosition(int(at + from.size()), QTextCursor::KeepAnchor);
      cursor.insertText(to);
    }
    cursor.endEditBlock();
  }

  void run(Edit edit) {
    switch (edit) {
    case Edit::EnterInsideLine5:
      placeCaret(5, 2);
      key(Qt::Key_Return);
      break;
    case Edit::EnterAtStartOfLine5:
      placeCaret(5, 0);
      key(Qt::Key_Return);
      break;
    case Edit::BackspaceAtStartOfLine6:
      placeCaret(6, 0);
      key(Qt::Key_Backspace);
      break;
    case Edit::DeleteAtEndOfLine5:
      placeCaret(5, -1);
      key(Qt::Key_Delete);
      break;
    case Edit::TypeOverLines6To7:
      selectLines(6, 7);
      key(Qt::Key_Z);
      break;
    case Edit::CutLines6To7:
      selectLines(6, 7);
      editor.cut();
      break;
    case Edit::CutAndPasteBack:
      selectLines(6, 7);
      editor.cut();
      editor.paste();
      break;
    case Edit::PasteTwoLinesInsideLine5:
      QApplication::clipboard()->setText(QStringLiteral("p\nq\n"));
      placeCaret(5, 2);
      editor.paste();
      break;
    case Edit::UndoEnter:
      placeCaret(5, 0);
      key(Qt::Key_Return);
      editor.undo();
      break;
    case Edit::UndoCut:
      selectLines(6, 7);
      editor.cut();
      editor.undo();
      break;
    case Edit::ReplaceAllSplittingLines:
      replaceAll(QStringLiteral("a; "), QStringLiteral("a;\n"));
      break;
    case Edit::ReplaceAllJoiningLines:
      replaceAll(QStringLiteral(";\n"), QStringLiteral("; "));
      break;
    case Edit::ReplaceAllUndone:
      replaceAll(QStringLiteral("a; "), QStringLiteral("a;\n"));
      editor.undo();
      break;
    }
  }
};

} // namespace

// Test columns and QFETCH need Edit as a known metatype, and the macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class LineTrackingTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void breakpointsFollowTheirLines_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Lines>("before");
    QTest::addColumn<Lines>("after");
    QTest::newRow("Enter inside line 5") << Edit::EnterInsideLine5 << Lines{5, 9} << Lines{5, 10};
    QTest::newRow("Enter at the start of line 5")
        << Edit::EnterAtStartOfLine5 << Lines{5, 9} << Lines{6, 10};
    QTest::newRow("Backspace at the start of line 6")
        << Edit::BackspaceAtStartOfLine6 << Lines{5, 6, 9} << Lines{5, 8};
    QTest::newRow("Delete at the end of line 5")
        << Edit::DeleteAtEndOfLine5 << Lines{5, 6, 9} << Lines{5, 8};
    QTest::newRow("typing over two whole lines")
        << Edit::TypeOverLines6To7 << Lines{5, 6, 7, 8} << Lines{5, 6};
    QTest::newRow("cut of two lines") << Edit::CutLines6To7 << Lines{5, 6, 9} << Lines{5, 7};
    QTest::newRow("cut and pasted back") << Edit::CutAndPasteBack << Lines{5, 6, 9} << Lines{5, 9};
    QTest::newRow("two lines pasted inside line 5")
        << Edit::PasteTwoLinesInsideLine5 << Lines{5, 6} << Lines{5, 8};
    QTest::newRow("Enter undone") << Edit::UndoEnter << Lines{5, 9} << Lines{5, 9};
    QTest::newRow("cut undone") << Edit::UndoCut << Lines{5, 6, 9} << Lines{5, 9};
    // Both splits count for the lines below them: 4 becomes 5 and 7 becomes 8 after the first,
    // while 8 becomes 10 and 9 becomes 11 after both.
    QTest::newRow("Replace All splitting lines 3 and 7")
        << Edit::ReplaceAllSplittingLines << Lines{3, 4, 7, 8, 9} << Lines{3, 5, 8, 10, 11};
    QTest::newRow("Replace All joining lines 3-4 and 7-8")
        << Edit::ReplaceAllJoiningLines << Lines{3, 4, 5, 8, 9} << Lines{3, 4, 7};
    QTest::newRow("Replace All undone")
        << Edit::ReplaceAllUndone << Lines{3, 4, 7, 8, 9} << Lines{3, 4, 7, 8, 9};
  }
  void breakpointsFollowTheirLines() {
    QFETCH(Edit, edit);
    QFETCH(Lines, before);
    QFETCH(Lines, after);
    Fixture fixture(kText, before);
    fixture.run(edit);
    QCOMPARE(fixture.points.lines(), after);
  }

  void joiningAfterAnEmptyLineMovesTheSecondLine() {
    Fixture fixture(QStringLiteral("a\n\nb\nc"), {2, 3, 4});
    fixture.placeCaret(3, 0);
    fixture.key(Qt::Key_Backspace);
    QCOMPARE(fixture.points.lines(), Lines({2, 3}));
  }

  void shiftsAreSignalledOnlyWhenLinesChange() {
    Fixture fixture(kText, {9});
    QList<QList<QVariant>> shifts;
    connect(fixture.tracker.get(), &LineTracker::linesShifted, this,
            [&shifts](int first, int change) {
              shifts.append({first, change});
            });
    fixture.placeCaret(5, 2);
    fixture.key(Qt::Key_X);
    fixture.key(Qt::Key_Return);
    // Typing x changes no line number and gives no signal. Enter then gives a single one: lines
    // from 6 on move by 1.
    QCOMPARE(shifts, QList<QList<QVariant>>({{6, 1}}));
  }

  // Errors at or after the change move by the length change; one that would
  // move before it lay in removed text and goes, as the error list does.
  void errorPositionsFollowTheirText() {
    Fixture fixture(kText, {});
    const QString text = fixture.editor.toPlainText();
    std::vector<int> errors{int(text.indexOf(u'4')), int(text.indexOf(QStringLiteral("l6"))),
                            int(text.indexOf(QStringLiteral("l9")))};
    fixture.tracker->setErrorShiftHandler([&errors](const PositionShift &shift) {
      std::vector<int> kept;
      for (const int at : errors) {
        // The cut removes 11 characters from position 23. The error at l9 moves from 37 to 26, the
        // one at l6 would move from 23 to 12 and is dropped, and the 4 at 15 stays.
        const int moved = at >= shift.position ? at + shift.lengthChange : at;
        if (moved >= shift.position || at < shift.position) {
          kept.push_back(moved);
        }
      }
      errors = kept;
    });
    fixture.selectLines(6, 7);
    fixture.editor.cut();
    // An insertion at the very start has to move both remaining errors by one.
    fixture.placeCaret(1, 0);
    fixture.key(Qt::Key_A);
    const QString after = fixture.editor.toPlainText();
    QCOMPARE(errors.size(), size_t(2));
    QCOMPARE(after.mid(errors[0], 1), QStringLiteral("4"));
    QCOMPARE(after.mid(errors[1], 2), QStringLiteral("l9"));
  }
};

// The editor widget and the clipboard need a QApplication, which this main provides.
QTEST_MAIN(LineTrackingTest)
#include "line_tracker_test.moc"
