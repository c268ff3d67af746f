// Debug runs through the real windows: a breakpoint set with F9 stops the
// run and the windows show the engine's state there; breakpoints and
// watches come back from the profile; compile errors lead to their place;
// closing the program during a run ends it quietly.
#include "app/application.h"
#include "app/debug_commands.h"
#include "editor/find_dialog.h"
#include "editor/goto_dialog.h"
#include "session_fixture.h"
#include "windows/add_watch_dialog.h"
#include "windows/input_view.h"
#include "windows/main_window.h"
#include "windows/table_view.h"
#include "windows/watch_view.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace {

// Starts the whole program on a table and an input in a temporary folder, gives it commands
// through the main frame and compares what the windows, the message port and the files hold
// afterwards. The Go command returns when the run is over, so anything that must happen at a stop
// is queued with atNextStop before Go. On the default input abab this table gives xqxq: begin puts
// q into the store s, each a becomes x and each b becomes the content of s.
const QByteArray kTable = "begin > store(s) 'q'\n"
                          "        endstore\n"
                          "'a' > 'x'\n"
                          "'b' > out(s)\n";

struct Fixture : SessionFixture {
  explicit Fixture(const QByteArray &table = kTable, const QByteArray &input = "abab\n")
      : SessionFixture(table, input) {}
};

} // namespace

class DebugWindowsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void breakpointStopShowsTheEnginesState() {
    Fixture f;
    f.caretToLine(4);
    f.frame().runCommand(CommandId::ToggleBreakpoint);
    QVERIFY(f.app->context().breakpoints.isSet(4));
    QString status, input, output, watch;
    int caretLine = 0;
    bool tableReadOnly = false;
    f.frame().watchDocument()->watches().add("s", WatchKind::Store);
    f.atNextStop(
        [&] {
          status = f.frame().messageText();
          caretLine = f.view(WindowKind::Table)->caretLine();
          tableReadOnly = f.view(WindowKind::Table)->isReadOnly();
          input = f.view(WindowKind::Input)->textCursor().selectedText();
          output = f.view(WindowKind::Output)->viewText();
          watch = f.view(WindowKind::Watch)->viewText();
        },
        CommandId::AbortProcessing);
    f.frame().runCommand(CommandId::Go);
    QCOMPARE(status, QStringLiteral("Break at line 4"));
    QCOMPARE(caretLine, 4);
    QVERIFY(tableReadOnly);
    QCOMPARE(input, QStringLiteral("b"));
    QCOMPARE(output, QStringLiteral("x"));
    QVERIFY2(watch.contains(QStringLiteral("s = \"q\"")), qPrintable(watch));
    QVERIFY(watch.contains(QStringLiteral("======= Active Groups =======\n1")));
    QCOMPARE(f.messages.texts(), QStringList{"Vel operation aborted, terminating!"});
    QVERIFY(!f.view(WindowKind::Table)->isReadOnly());
    QCOMPARE(f.frame().messageText(), QStringLiteral("Ready")); // the idle prompt again
  }

  // At a stop the input window shows the engine's input (with Input in
  // Context off) or the file around the match (on), the match selected;
  // after the run it shows the file again, byte for byte and editable.
  void inputWindowShowsTheFileAgainAfterAStop_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("inContext");
    const QByteArray utf8("a\xc3\xa9"
                          "b\n");
    const QByteArray latin1("a\xe9"
                            "b\r\na\r\n");
    QTest::newRow("UTF-8") << utf8 << false;
    QTest::newRow("Latin-1 with CR LF") << latin1 << false;
    QTest::newRow("UTF-8 in context") << utf8 << true;
    QTest::newRow("Latin-1 with CR LF in context") << latin1 << true;
  }
  void inputWindowShowsTheFileAgainAfterAStop() { // one stop: the input holds one b
    QFETCH(QByteArray, input);
    QFETCH(bool, inContext);
    Fixture f(kTable, input);
    f.app->context().state.inputInContext = inContext;
    f.caretToLine(4);
    f.frame().runCommand(CommandId::ToggleBreakpoint);
    QString atStop;
    QString selected;
    QString position;
    f.atNextStop(
        [&] {
          atStop = f.view(WindowKind::Input)->viewText();
          selected = f.view(WindowKind::Input)->textCursor().selectedText();
          position =
              f.frame().inputPositionPane() ? f.frame().inputPositionPane()->text() : QString();
        },
        CommandId::Go);
    f.frame().runCommand(CommandId::Go);
    QCOMPARE(selected, QStringLiteral("b"));
    if (inContext) {
      const FileText form = decodeFileText(input);
      QCOMPARE(atStop, form.text);
      QCOMPARE(position, QStringLiteral("Input line 1, column 3, byte %1").arg(input.indexOf('b')));
    } else {
      QVERIFY(atStop.startsWith(u'b'));
    }
    EditView *view = f.view(WindowKind::Input);
    QCOMPARE(view->fileBytes(), input);
    QVERIFY(!view->isReadOnly());
    QVERIFY(!f.frame().inputDocument()->isModified());
  }

  // Watch All from the watch window's menu: at a stop inside a define the
  // watch window lists the chain of lines and every store with the
  // changed ones marked and coloured; Delete Watch stays off on those
  // lines; a double click on a chain line goes to it; the choice is kept.
  void watchAllAndTheCallChainAtAStop() {
    const QByteArray table = "'a' > incr(n) do(count)\n"
                             "define(count) > incr(total) set(seen)\n";
    Fixture f(table, "aa\n");
    f.caretToLine(2);
    f.frame().runCommand(CommandId::ToggleBreakpoint);
    f.frame().runCommand(CommandId::WatchAll);
    QVERIFY(f.frame().action(CommandId::WatchAll)->isChecked());
    QString watch;
    int marks = 0;
    bool deleteEnabled = true;
    int caretAfterDoubleClick = 0;
    f.atNextStop(
        [&] {
          EditView *view = f.view(WindowKind::Watch);
          watch = view->viewText();
          marks = int(view->extraSelections().size());
          const QStringList lines = watch.split(u'\n');
          const int changeLine =
              int(lines.indexOf(QStringLiteral("Line 1: 'a' > incr(n) do(count)")));
          f.frame().mdiArea()->setActiveSubWindow(f.frame().childWindow(WindowKind::Watch));
          view->setTextCursor(QTextCursor(view->document()->findBlockByNumber(changeLine)));
          f.frame().updateCommandStates();
          deleteEnabled = f.frame().action(CommandId::DeleteWatch)->isEnabled();
          f.app->debugCommands()->goToCallChainLine(changeLine);
          caretAfterDoubleClick = f.view(WindowKind::Table)->caretLine();
        },
        CommandId::AbortProcessing);
    f.frame().runCommand(CommandId::Go);
    QVERIFY2(watch.contains(QStringLiteral("======= Call Chain =======\n"
                                           "Line 2: define(count) > incr(total) set(seen)\n"
                                           "Line 1: 'a' > incr(n) do(count)\n")),
             qPrintable(watch));
    QVERIFY(watch.contains(QStringLiteral("======= All Stores =======\n"
                                          "* n = \"1\"\n"
                                          "total = \"\"\n")));
    QVERIFY(watch.contains(QStringLiteral("======= All Switches =======\nseen = Off\n")));
    QCOMPARE(marks, 1);
    QVERIFY(!deleteEnabled);
    QCOMPARE(caretAfterDoubleClick, 1);
    f.exitAndStartAgain();
    QVERIFY(f.frame().action(CommandId::WatchAll)->isChecked());
    QVERIFY(fileText(f.path("zavevuve.ini")).contains("WatchAll=1"));
    QVERIFY(!fileText(f.path("zavevuve.ini")).contains("InputInContext"));
  }

  void goRunsToTheEndAndShowsTheOutputFile() {
    Fixture f;
    f.frame().runCommand(CommandId::Go);
    QCOMPARE(fileText(f.path("out.txt")), QByteArray("xqxq\n"));
    QCOMPARE(f.view(WindowKind::Output)->viewText(), QStringLiteral("xqxq\n"));
    QCOMPARE(f.messages.texts(),
             QStringList{"Velora Debugger completed successfully, output file is:  " +
                         f.path("out.txt")});
    QCOMPARE(f.messages.shown[0].owner, &f.frame());
  }

  void breakpointsAndWatchesComeBackWithTheTable() {
    Fixture f;
    f.caretToLine(3);
    f.frame().runCommand(CommandId::ToggleBreakpoint);
    f.caretToLine(1);
    f.frame().runCommand(CommandId::ToggleBreakpoint);
    f.dialogs.dialogs.push_back([](QDialog &dialog) {
      auto &add = static_cast<AddWatchDialog &>(dialog);
      add.nameField()->setText(QStringLiteral("s"));
      add.storeButton()->setChecked(true);
      return int(QDialog::Accepted);
    });
    f.frame().runCommand(CommandId::AddWatch);
    f.exitAndStartAgain();
    QCOMPARE(f.app->context().breakpoints.lines(), (std::vector<int>{1, 3}));
    QCOMPARE(f.frame().watchDocument()->watches().stores(), QStringList{"s"});
    const IniFile profile(f.path("table.vdp"));
    QCOMPARE(profile.readString("BreakPoints", "BreakPoint2"), QStringLiteral("3"));
    QCOMPARE(profile.readString("Stores", "Store1"), QStringLiteral("s"));
  }

  void breakpointFollowsAnInsertedLine() {
    Fixture f;
    f.caretToLine(3);
    f.frame().runCommand(CommandId::ToggleBreakpoint);
    f.caretToLine(1);
    QTest::keyClick(f.view(WindowKind::Table), Qt::Key_Return);
    QCOMPARE(f.app->context().breakpoints.lines(), std::vector<int>{4});
  }

  void compileErrorsLeadToTheirPlace() {
    Fixture f("'a' > 'x'\nbogus > 'y'\n'b' > 'z'\nalso bad\n");
    f.frame().runCommand(CommandId::Go);
    // Lines and columns as the velora tool's check gives them.
    QCOMPARE(f.view(WindowKind::Output)->viewText(),
             QStringLiteral("======= Compile Errors =======\n"
                            "Error at line     2, column 1: Unrecognized keyword\n"
                            "Error at line     4, column 1: Unrecognized keyword\n"
                            "Error at line     4, column 6: Unrecognized keyword\n"));
    // The engine's own box says that the load failed; the errors are listed.
    QCOMPARE(f.messages.texts(),
             QStringList{"VelLoadTable encountered VEL error.  Fix problem and rerun!\n"});
    QCOMPARE(f.messages.shown[0].caption, QStringLiteral("VEL - Velora"));
    QVERIFY(!f.view(WindowKind::Table)->isReadOnly());
    f.frame().runCommand(CommandId::NextError);
    QCOMPARE(f.view(WindowKind::Table)->caretLine(), 2);
    QCOMPARE(f.frame().activeChild(), f.frame().childWindow(WindowKind::Table));
    f.frame().runCommand(CommandId::NextError);
    QCOMPARE(f.view(WindowKind::Table)->caretLine(), 4);
    QCOMPARE(f.view(WindowKind::Table)->textCursor().positionInBlock(), 0);
    f.frame().runCommand(CommandId::NextError); // the second error of line 4
    QCOMPARE(f.view(WindowKind::Table)->textCursor().positionInBlock(), 5);
    f.frame().runCommand(CommandId::NextError);
    QCOMPARE(f.frame().messageText(), QStringLiteral("End of error list reached."));
    // Lines inserted above keep F4 on the error's text.
    f.caretToLine(1);
    f.view(WindowKind::Table)->insertPlainText(QStringLiteral("c new line\n"));
    f.frame().runCommand(CommandId::NextError);
    QCOMPARE(f.view(WindowKind::Table)->caretLine(), 3);
    // A double click on the listing's second entry goes there, and F4 goes
    // on from where it was.
    f.app->debugCommands()->goToListedError(3);
    QCOMPARE(f.view(WindowKind::Table)->caretLine(), 5);
    f.frame().runCommand(CommandId::NextError);
    QCOMPARE(f.view(WindowKind::Table)->caretLine(), 5);
    // The listing follows the edits too.
    QVERIFY(f.view(WindowKind::Output)
                ->viewText()
                .contains(QStringLiteral("Error at line     3, column 1: Unrecognized keyword\n"
                                         "Error at line     5, column 1: Unrecognized keyword\n")));
  }

  // The list and its listing go when the table compiles cleanly and when
  // another table is opened.
  void compileErrorsGoWhenNoLongerTrue_data() {
    QTest::addColumn<bool>("openAnother");
    QTest::newRow("a clean compile") << false;
    QTest::newRow("another table opened") << true;
  }
  void compileErrorsGoWhenNoLongerTrue() {
    QFETCH(bool, openAnother);
    Fixture f("'a' > 'x'\nbogus > 'y'\n");
    f.frame().runCommand(CommandId::Go);
    QVERIFY(f.view(WindowKind::Output)->viewText().startsWith(QStringLiteral("=======")));
    f.messages.clear();
    if (openAnother) {
      writeText(f.path("other.vlt"), "'b' > 'y'\n");
      f.dialogs.files = {f.path("other.vlt")};
      f.frame().runCommand(CommandId::OpenVelTable);
    } else {
      f.app->state().inputPath.clear(); // the run stops before it shows any output
      QTextCursor line(f.view(WindowKind::Table)->document()->findBlockByNumber(1));
      line.select(QTextCursor::LineUnderCursor);
      line.insertText(QStringLiteral("'b' > 'y'"));
      f.frame().runCommand(CommandId::Go);
      QCOMPARE(f.messages.texts(), QStringList{"No input file specified"});
    }
    QVERIFY(f.app->debugCommands()->errors().isEmpty());
    QVERIFY(!f.frame().commandStates()[commandIndex(CommandId::NextError)].enabled);
    QCOMPARE(f.view(WindowKind::Output)->viewText(), QString());
  }

  void emptyInputWindowRefusesTheRun() {
    Fixture f(kTable, "");
    f.frame().runCommand(CommandId::Go);
    QCOMPARE(f.messages.texts(),
             QStringList{"Input window is empty!  No anything change has made."});
    QCOMPARE(f.frame().activeChild(), f.frame().childWindow(WindowKind::Input));
  }

  // A big input comes into its window after start-up, in steps; a run
  // started meanwhile does not take the window for empty, and a stop in
  // the middle of the load does not leave half the file behind.
  void aBigInputLoadsInStepsAndARunMeanwhileSeesTheFile() {
    const QByteArray big = QByteArray("abab\n").repeated(FileTextEdit::stepwiseFromBytes / 5 + 1);
    Fixture f(kTable, big);
    EditView *input = f.view(WindowKind::Input);
    QVERIFY(input->isLoading());
    QVERIFY(input->isReadOnly());
    f.caretToLine(4);
    f.frame().runCommand(CommandId::ToggleBreakpoint);
    f.atNextStop([] {}, CommandId::AbortProcessing);
    f.frame().runCommand(CommandId::Go);
    QCOMPARE(f.messages.texts(), QStringList{"Vel operation aborted, terminating!"});
    QTRY_VERIFY(!input->isLoading());
    QCOMPARE(input->fileBytes(), big);
    QVERIFY(!input->isReadOnly());
    QVERIFY(!f.frame().inputDocument()->isModified());
  }

  // Save As while a big input comes in writes the whole file, not the
  // part shown so far.
  void saveAsDuringALoadWritesTheWholeFile() {
    const QByteArray big = QByteArray("abab\n").repeated(FileTextEdit::stepwiseFromBytes / 5 + 1);
    Fixture f(kTable, big);
    QVERIFY(f.view(WindowKind::Input)->isLoading());
    f.frame().mdiArea()->setActiveSubWindow(f.frame().childWindow(WindowKind::Input));
    f.dialogs.files.push_back(f.path("copy.txt"));
    f.frame().runCommand(CommandId::SaveAs);
    QCOMPARE(fileText(f.path("copy.txt")), big);
    QVERIFY(!f.view(WindowKind::Input)->isLoading());
  }

  // The output window takes a big output file after the completion
  // message, in steps.
  void aBigOutputFillsItsWindowAfterTheMessage() {
    Fixture f(kTable, QByteArray("abab\n").repeated(FileTextEdit::stepwiseFromBytes / 5 + 1));
    QTRY_VERIFY(!f.view(WindowKind::Input)->isLoading());
    f.frame().runCommand(CommandId::Go);
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    EditView *output = f.view(WindowKind::Output);
    QVERIFY(output->isLoading());
    QTRY_VERIFY(!output->isLoading());
    QCOMPARE(output->fileBytes(), fileText(f.path("out.txt")));
    QVERIFY(output->isReadOnly());
  }

  // A file too big to hold whole is shown in part, read-only, and says so;
  // the run reads the whole file, the output window shows its output in
  // part too, and Save As and Find work on the whole file and on the part
  // shown, each saying which.
  void aHugeInputIsShownInPartAndRunWhole() {
    QByteArray huge = "ab\n";
    huge += QByteArray(63, 'z').append('\n').repeated(FilePart::partFromBytes / 64);
    huge += "the end b\n";
    Fixture f(kTable, huge);
    EditView *input = f.view(WindowKind::Input);
    QTRY_VERIFY(!input->isLoading());
    QVERIFY(input->shownPart().has_value());
    QCOMPARE(input->shownPart()->fileBytes, qint64(huge.size()));
    QCOMPARE(input->fileBytes(), huge.left(input->shownPart()->shownBytes));
    QVERIFY(input->fileBytes().endsWith('\n'));
    QCOMPARE(input->caretLine(), 1);
    QVERIFY(input->partNote()->text().startsWith("Shown: the first 4.0 MiB (65,536 lines) of"));
    QVERIFY(input->isReadOnly());
    // The Replace dialog, opened over the table, replaces nothing in the
    // part when the user goes to its window.
    f.frame().runCommand(CommandId::Replace);
    auto *replace = f.frame().findChild<ReplaceDialog *>();
    QVERIFY(replace != nullptr);
    replace->findBox()->setEditText(QStringLiteral("z"));
    replace->replaceBox()->setEditText(QStringLiteral("y"));
    f.frame().mdiArea()->setActiveSubWindow(f.frame().childWindow(WindowKind::Input));
    replace->replaceAllButton()->click();
    replace->close();
    QVERIFY(!f.frame().inputDocument()->isModified());
    QVERIFY(!input->viewText().contains(u'y'));

    f.frame().runCommand(CommandId::Go);
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QByteArray expected = huge;
    expected.replace('a', 'x').replace('b', 'q');
    QCOMPARE(fileText(f.path("out.txt")), expected);
    QVERIFY(input->shownPart().has_value());
    QVERIFY(input->isReadOnly()); // the run's end makes it editable no more than before
    QVERIFY(!input->partNote()->isHidden());
    EditView *output = f.view(WindowKind::Output);
    QTRY_VERIFY(!output->isLoading());
    QCOMPARE(output->shownPart()->fileBytes, qint64(expected.size()));

    f.frame().mdiArea()->setActiveSubWindow(f.frame().childWindow(WindowKind::Input));
    f.dialogs.files.push_back(f.path("copy.txt"));
    f.frame().runCommand(CommandId::SaveAs);
    QCOMPARE(fileText(f.path("copy.txt")), huge);
    QVERIFY(input->partNote()->text().contains("copy.txt"));
    QVERIFY(input->partNote()->text().endsWith("; Find and Go To see only this part. Runs read the "
                                               "whole file; Save As copies the whole file."));
    QVERIFY(output->partNote()->text().endsWith("see only this part."));

    f.messages.clear();
    f.dialogs.dialogs.push_back([](QDialog &dialog) {
      auto &find = dynamic_cast<FindDialog &>(dialog);
      find.findBox()->setEditText(QStringLiteral("the end"));
      find.accept();
      return find.result();
    });
    f.frame().runCommand(CommandId::Find);
    QCOMPARE(f.messages.texts(), QStringList{"Velora Debugger has finished searching the part of "
                                             "the file shown (its first 4.0 MiB of 16.0 MiB)"});
    f.messages.clear();
    f.dialogs.dialogs.push_back([](QDialog &dialog) {
      auto &go = dynamic_cast<GotoDialog &>(dialog);
      go.lineEdit()->setText(QStringLiteral("70000"));
      go.accept();
      return go.result();
    });
    f.frame().runCommand(CommandId::GoTo);
    QCOMPARE(f.messages.texts(),
             QStringList{"Line number is beyond the part of the file shown (its "
                         "first 65,536 lines)"});

    // A small input after the huge one is whole and editable again.
    writeText(f.path("small.txt"), "abab\n");
    f.dialogs.files.push_back(f.path("small.txt"));
    f.frame().runCommand(CommandId::SetInputFile);
    EditView *small = f.view(WindowKind::Input);
    QVERIFY(!small->shownPart().has_value());
    QVERIFY(!small->isReadOnly());
    QVERIFY(small->partNote()->isHidden());
    QCOMPARE(small->fileBytes(), QByteArray("abab\n"));
  }

  void watchAddedWhileItsWindowIsClosedOpensIt() {
    Fixture f;
    f.frame().childWindow(WindowKind::Watch)->close();
    f.caretToLine(4);
    QTextCursor cursor = f.view(WindowKind::Table)->textCursor();
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 10); // inside out(s)
    f.view(WindowKind::Table)->setTextCursor(cursor);
    f.frame().updateCommandStates();
    QVERIFY(f.frame().action(CommandId::AddToWatchWindow)->isEnabled());
    f.frame().runCommand(CommandId::AddToWatchWindow);
    QVERIFY(f.frame().watchDocument() != nullptr);
    QCOMPARE(f.frame().watchDocument()->watches().stores(), QStringList{"s"});
  }

  // Each step shows what the last match wrote selected in the output
  // window, and so does a Step Back to such a stop; the stop the run came
  // to by Go knows nothing to select.
  void outputWindowSelectsWhatTheLastMatchProduced() {
    Fixture f;
    f.caretToLine(3);
    f.frame().runCommand(CommandId::ToggleBreakpoint);
    QStringList selected;
    QStringList outputs;
    const auto look = [&] {
      outputs << f.view(WindowKind::Output)->viewText();
      selected << f.view(WindowKind::Output)->textCursor().selectedText();
    };
    f.atNextStop(
        [&] {
          look();
          f.atNextStop(
              [&] {
                look();
                f.atNextStop(
                    [&] {
                      look();
                      f.atNextStop(look, CommandId::AbortProcessing);
                    },
                    CommandId::StepBack);
              },
              CommandId::SingleStepMatch);
        },
        CommandId::SingleStepMatch);
    f.frame().runCommand(CommandId::Go);
    // The last is the second stop again, by Step Back from the third.
    QCOMPARE(outputs, (QStringList{"", "x", "xq", "x"}));
    QCOMPARE(selected, (QStringList{"", "x", "q", "x"}));
  }

  // Resting the mouse on a name at a stop shows its QuickWatch line.
  void nameUnderTheMouseShowsItsValueAtAStop() {
    Fixture f;
    f.caretToLine(4);
    f.frame().runCommand(CommandId::ToggleBreakpoint);
    auto *table = qobject_cast<TableView *>(f.view(WindowKind::Table));
    const auto pointAt = [&](int line, int column) {
      QTextCursor cursor(table->document()->findBlockByNumber(line - 1));
      cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
      return table->cursorRect(cursor).center() + QPoint(2, 0);
    };
    QCOMPARE(table->valueTipAt(pointAt(4, 10)), QString()); // no run
    QString onName, onWedge, besideLine;
    f.atNextStop(
        [&] {
          onName = table->valueTipAt(pointAt(4, 10)); // 'b' > out(s)
          onWedge = table->valueTipAt(pointAt(4, 4));
          besideLine = table->valueTipAt(pointAt(2, 16) + QPoint(200, 0));
        },
        CommandId::AbortProcessing);
    f.frame().runCommand(CommandId::Go);
    QCOMPARE(onName, QStringLiteral("s = \"q\""));
    QCOMPARE(onWedge, QString());
    QCOMPARE(besideLine, QString());
  }

  void closingDuringAStopEndsTheRunQuietly() {
    Fixture f;
    f.caretToLine(3);
    f.frame().runCommand(CommandId::ToggleBreakpoint);
    f.messages.answers = {MessageAnswer::Yes};
    bool closed = false;
    f.atNextStop([&] { closed = f.frame().close(); }, CommandId::ViewStatusBar);
    f.frame().runCommand(CommandId::Go);
    QVERIFY(closed);
    QCOMPARE(f.messages.texts(),
             QStringList{"This will stop the Vel table processing. Exit ZAVEVUVE?"});
    const DebugRun &run = f.app->debugRun();
    QVERIFY(!run.active() && run.requests.quit && run.tableHandle == nullptr);
    QVERIFY(!f.frame().isVisible());
  }
};

QTEST_MAIN(DebugWindowsTest)
#include "debug_windows_test.moc"
