// Picking the store or switch name at the caret: keyword, name and the
// three messages, as a table of caret positions and selections.
#include "scripted_dialog_port.h"
#include "scripted_message_port.h"
#include "session/watch_name_pick.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

// The picking is tested at two levels. The first table calls the overload that takes a line, a
// column and the selected text, and checks problem, name and kind. The second builds a real
// editor, hands its cursor to the overload that can report, and calls it quietly before it calls
// it with reporting on. Both calls must agree on whether a name was found, and the recording
// message port shows what the user would have seen and heard.
Q_DECLARE_METATYPE(PickProblem)
Q_DECLARE_METATYPE(WatchKind)

class PickWatchNameTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void picks_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<PickProblem>("problem");
    QTest::addColumn<QString>("name");
    QTest::addColumn<WatchKind>("kind");
    // Rows with a problem still need a kind to fill the column, and store serves for that; picks()
    // does not compare it.
    const auto none = PickProblem::NoName;
    const auto found = PickProblem::None;
    const auto store = WatchKind::Store;
    const auto swtch = WatchKind::Switch;
    // Columns count from 0: the first ( is at 11, total fills 12 to 16 and its ) is at 17. So 12
    // and 17 both still belong to the name, and 18 does not.
    const QString text = QStringLiteral("'a' > store(total) if(done) out(x,y)");
    QTest::newRow("inside a store name") << text << 14 << "" << found << "total" << store;
    QTest::newRow("right after the (") << text << 12 << "" << found << "total" << store;
    QTest::newRow("right before the )") << text << 17 << "" << found << "total" << store;
    QTest::newRow("just after the )") << text << 18 << "" << none << "" << store;
    QTest::newRow("on the keyword") << text << 8 << "" << none << "" << store;
    QTest::newRow("inside if(") << text << 23 << "" << found << "done" << swtch;
    // The name begins after the comma, but its kind comes from the keyword before the parenthesis,
    // further left.
    QTest::newRow("second name of a list") << text << 34 << "" << found << "y" << store;
    QTest::newRow("first name of a list") << text << 32 << "" << found << "x" << store;
    QTest::newRow("ifn(") << "ifn(flag)" << 5 << "" << found << "flag" << swtch;
    QTest::newRow("set(") << "> set(flag)" << 7 << "" << found << "flag" << swtch;
    QTest::newRow("clear(") << "> clear(flag)" << 9 << "" << found << "flag" << swtch;
    // The keywords do, define, group and use take names that are neither stores nor switches, so
    // the pick finds nothing.
    QTest::newRow("do(") << "> do(proc)" << 6 << "" << none << "" << store;
    QTest::newRow("define(") << "define(proc) >" << 8 << "" << none << "" << store;
    QTest::newRow("group(") << "group(main)" << 7 << "" << none << "" << store;
    QTest::newRow("use(") << "> use(main)" << 7 << "" << none << "" << store;
    // If is not taken for if, and a word that is not recognised leaves the name a store; the next
    // row does the same with no word at all.
    QTest::newRow("keywords are case-sensitive")
        << "If(flag)" << 4 << "" << found << "flag" << store;
    QTest::newRow("( without letters") << "x (name)" << 4 << "" << found << "name" << store;
    QTest::newRow("( in column 0 is never reached") << "(name)" << 2 << "" << none << "" << store;
    QTest::newRow("column 0") << "store(a)" << 0 << "" << none << "" << store;
    // The caret stands behind the last character, at column 9 of 9, and nothing is found although
    // the name touches it.
    QTest::newRow("end of the line") << "store(abc" << 9 << "" << none << "" << store;
    QTest::newRow("name stops at 8-bit letters")
        << "store(\u00e4b)" << 7 << "" << found << "b" << store;
    QTest::newRow("selection taken as it is")
        << "store(two words)" << 6 << "two words" << found << "two words" << store;
    QTest::newRow("selection starting in column 0")
        << "store(a)" << 0 << "store" << none << "" << store;
    QTest::newRow("empty line") << "" << 0 << "" << PickProblem::LineUnreadable << "" << store;
    // The line is empty too, yet the size of the selection is what gets reported: that check comes
    // first. The next row shows that 132 characters still pass.
    QTest::newRow("selection of 133 characters")
        << "" << 0 << QString(133, u'a') << PickProblem::AreaTooLarge << "" << store;
    QTest::newRow("selection of 132 characters")
        << "store(" + QString(132, u'a') << 6 << QString(132, u'a') << found << QString(132, u'a')
        << store;
    // Only the first 132 characters of the line count. Column 135 lies beyond them; in the next
    // row column 130 lies within, and the name from column 6 is cut to 132 - 6 = 126 letters.
    QTest::newRow("caret beyond 132 characters")
        << "store(" + QString(140, u'a') << 135 << "" << none << "" << store;
    QTest::newRow("name cut at 132 characters")
        << "store(" + QString(140, u'a') << 130 << "" << found << QString(126, u'a') << store;
  }
  void picks() {
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, selected);
    QFETCH(PickProblem, problem);
    QFETCH(QString, name);
    QFETCH(WatchKind, kind);
    const WatchNamePick pick = pickWatchName(line, column, selected);
    QCOMPARE(pick.problem, problem);
    QCOMPARE(pick.name, name);
    if (pick.found()) {
      QCOMPARE(pick.kind, kind);
    }
  }

  void reportsFromTheEditor_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("selectionLength");
    // An empty message stands for a successful pick.
    QTest::addColumn<QString>("message");
    QTest::newRow("found") << 1 << 8 << 0 << QString();
    QTest::newRow("selection across lines") << 1 << 6 << 5 << QString();
    QTest::newRow("nothing there")
        << 1 << 2 << 0 << "Can not find a switch or store name in the current position!";
    QTest::newRow("empty line")
        << 2 << 0 << 0 << "There was an error trying to get the seleceted line into memory!";
    // The selection starts in column 0, which by itself would mean no name, but its length of 140
    // is reported instead.
    QTest::newRow("too large an area")
        << 1 << 0 << 140
        << "More than one switch/store clicked or highlighted, you have selected too large an "
           "area!";
  }
  void reportsFromTheEditor() {
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, selectionLength);
    QFETCH(QString, message);
    QPlainTextEdit editor;
    // The third line is long enough for a selection of 140 characters from the start of the text
    // to fit.
    editor.setPlainText("store(name)\n\n" + QString(150, u'x'));
    // The rows count lines from 1, Qt counts blocks from 0.
    QTextCursor cursor(editor.document()->findBlockByNumber(line - 1));
    cursor.setPosition(cursor.position() + column);
    // The anchor stays at the column while the position moves on; a length of 0 leaves a bare
    // caret.
    cursor.setPosition(cursor.position() + selectionLength, QTextCursor::KeepAnchor);
    ScriptedMessagePort messages;

    // Must come before the reporting call, since both share one port and its lists are checked for
    // being empty.
    const WatchNamePick quiet = pickWatchName(cursor, false, messages, &editor);
    QVERIFY(messages.shown.empty());
    QVERIFY(messages.beeps.empty());
    const WatchNamePick reported = pickWatchName(cursor, true, messages, &editor);
    QCOMPARE(reported.found(), quiet.found());
    QCOMPARE(reported.found(), message.isEmpty());
    if (message.isEmpty()) {
      QVERIFY(messages.shown.empty());
      return;
    }
    QCOMPARE(messages.texts(), QStringList{message});
    // QCOMPARE leaves the function on a mismatch, so this is reached only after the one expected
    // text was found.
    const MessageRequest &box = messages.shown.front();
    QCOMPARE(box.caption, QStringLiteral("Velora Debugger"));
    QCOMPARE(box.icon, MessageIcon::Error);
    QCOMPARE(box.buttons, MessageButtons::Ok);
    QCOMPARE(box.owner, &editor);
    QCOMPARE(messages.beeps, std::vector<MessageIcon>{MessageIcon::Error});
  }
};

QTEST_MAIN(PickWatchNameTest)
#include "watch_name_pick_test.moc"
