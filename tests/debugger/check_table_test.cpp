// Check Table: a table's compile errors, the engine's load warnings and
// the lint's warnings, found without a run and listed in line order for F4
// to walk; and the warnings a run lists while it goes on.
#include "app/debug_commands.h"
#include "platform/engine_message_box.h"
#include "scripted_message_port.h"
#include "session/table_check.h"
#include "session_fixture.h"
#include "velora.h"
#include "windows/table_view.h"

#include <QTest>
#include <QTextBlock>

namespace {

QStringList describe(const TableCheck &check) {
  QStringList lines;
  for (const TableFinding &f : check.findings()) {
    lines.append(QStringLiteral("%1 %2:%3 %4")
                     .arg(f.severity == Severity::Error ? "error" : "warning")
                     .arg(f.line)
                     .arg(f.byteColumn)
                     .arg(f.message));
  }
  return lines;
}

const QString kStoreNeverStored =
    QStringLiteral("store s is read but never stored into: it is always empty");

} // namespace

class CheckTableTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void findings_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("findings");
    QTest::addColumn<QString>("summary");
    QTest::newRow("clean") << QByteArray("'a' > 'b'\n") << QStringList()
                           << "Check Table: no errors, no warnings";
    QTest::newRow("a warning before an error, in line order")
        << QByteArray("'q' > out(s)\nbogus > 'y'\n")
        << QStringList{"warning 1:6 " + kStoreNeverStored, "error 2:0 Unrecognized keyword"}
        << "Check Table: 1 error, 1 warning";
    // The engine's warning about the whole table comes first; its warning
    // about the store gives way to the lint's, which has a place.
    QTest::newRow("the engine's own warnings")
        << QByteArray("'q' > out(s) do(zz)\n")
        << QStringList{"warning 0:0 WARNING: do(zz) used but never defined",
                       "warning 1:6 " + kStoreNeverStored}
        << "Check Table: no errors, 2 warnings";
    QTest::newRow("an error with the lint's hint")
        << QByteArray("'a' > 'b'\n'c' => 'd'\nzz > 'e'\n")
        << QStringList{"error 2:4 Unrecognized keyword (hint: the wedge is '>')",
                       "error 3:0 Unrecognized keyword"}
        << "Check Table: 2 errors, no warnings";
  }
  void findings() {
    QFETCH(QByteArray, table);
    QFETCH(QStringList, findings);
    QFETCH(QString, summary);
    ScriptedMessagePort port;
    routeEngineMessageBoxes(&port);
    const TableCheck check = TableCheck::of(table);
    QCOMPARE(describe(check), findings);
    QCOMPARE(check.summary(), summary);
    // The check shows no box of the engine's, and the boxes go to the
    // port again after it.
    QVERIFY(port.shown.empty());
    TableHandle handle = nullptr;
    QCOMPARE(VelLoadTableFromBuffer("bogus > 'y'\n", &handle), -2);
    QVERIFY(!port.shown.empty());
    routeEngineMessageBoxes(nullptr);
  }

  void ctrlF7ListsBothAndF4ReachesEach() {
    // The store's line starts with a character of two bytes: the lint
    // counts its column in bytes, the window in characters.
    SessionFixture f("'\xc3\xa9' > out(s)\nbogus > 'y'\n", "abc\n",
                     SessionFixture::Start::Activated);
    f.messages.clear();
    EditView *table = f.view(WindowKind::Table);
    QTest::keyClick(table, Qt::Key_F7, Qt::ControlModifier);
    QCOMPARE(f.view(WindowKind::Output)->viewText(),
             "======= Compile Errors and Warnings =======\n"
             "Warning at line     1, column 8: " +
                 kStoreNeverStored +
                 "\n"
                 "Error at line     2, column 1: Unrecognized keyword\n");
    QCOMPARE(f.frame().messageText(), QStringLiteral("Check Table: 1 error, 1 warning"));
    QVERIFY(f.messages.shown.empty());
    QVERIFY(!table->isReadOnly());
    QVERIFY(!QFile::exists(f.path("out.txt"))); // nothing ran

    const auto caret = [table] {
      return QPair(table->caretLine(), table->textCursor().positionInBlock());
    };
    QTest::keyClick(table, Qt::Key_F4);
    QCOMPARE(caret(), QPair(1, 6));
    QCOMPARE(f.frame().messageText(), kStoreNeverStored);
    QTest::keyClick(table, Qt::Key_F4);
    QCOMPARE(caret(), QPair(2, 0));
    QCOMPARE(f.frame().messageText(), QStringLiteral("Unrecognized keyword"));
    QTest::keyClick(table, Qt::Key_F4);
    QCOMPARE(f.frame().messageText(), QStringLiteral("End of error list reached."));
    QTest::keyClick(table, Qt::Key_F4, Qt::ShiftModifier);
    QCOMPARE(caret(), QPair(2, 0));
    QTest::keyClick(table, Qt::Key_F4, Qt::ShiftModifier);
    QCOMPARE(caret(), QPair(1, 6));
    // A double click on the listing's warning goes there too.
    table->setTextCursor(QTextCursor(table->document()->findBlockByNumber(1)));
    f.app->debugCommands()->goToListedError(2);
    QCOMPARE(caret(), QPair(1, 6));

    // Once the table is mended, a check empties the list and the output
    // window shows the output file again.
    table->selectAll();
    table->insertPlainText(QStringLiteral("'a' > 'b'\n"));
    QTest::keyClick(table, Qt::Key_F7, Qt::ControlModifier);
    QCOMPARE(f.frame().messageText(), QStringLiteral("Check Table: no errors, no warnings"));
    QCOMPARE(f.view(WindowKind::Output)->viewText(), QString());
    QVERIFY(!f.frame().action(CommandId::NextError)->isEnabled());
  }

  void aRunListsTheWarningsAndGoesOn() {
    SessionFixture f("'a' > out(s)\n'b' > 'y'\n", "abc\n");
    f.frame().runCommand(CommandId::Go);
    QCOMPARE(fileText(f.path("out.txt")), QByteArray("yc\n"));
    // The engine's own box about the store and the completion message, as
    // before; the output window shows the output file.
    QCOMPARE(f.messages.texts().size(), 2);
    QVERIFY(f.messages.texts().last().startsWith(QStringLiteral("Velora Debugger completed")));
    QCOMPARE(f.view(WindowKind::Output)->viewText(), QStringLiteral("yc\n"));
    // A double click in the output file's text stays there.
    EditView *table = f.view(WindowKind::Table);
    table->setTextCursor(QTextCursor(table->document()->findBlockByNumber(1)));
    f.app->debugCommands()->goToListedError(2);
    QCOMPARE(table->caretLine(), 2);
    f.frame().runCommand(CommandId::NextError);
    QCOMPARE(table->caretLine(), 1);
    QCOMPARE(table->textCursor().positionInBlock(), 6);
    QCOMPARE(f.frame().messageText(), kStoreNeverStored);
  }
};

QTEST_MAIN(CheckTableTest)
#include "check_table_test.moc"
