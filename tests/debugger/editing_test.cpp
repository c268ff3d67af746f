// Editing in the document windows as a table author meets it: undo and
// redo of every kind of edit, with the breakpoints following them.
#include "input_window.h"
#include "main_frame.h"
#include "scripted_ports.h"
#include "table_window.h"
#include "test_files.h"
#include "view_search.h"
#include "zav_evuve_app.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace {

const QByteArray kTable = "'a' > 'x'\n'b' > 'y'\n'c' > 'z'\n";

struct Fixture {
  QTemporaryDir folder;
  ScriptedMessagePort messages;
  ScriptedDialogPort dialogs;
  std::unique_ptr<CZavEvuveApp> app;

  explicit Fixture(const QByteArray &table = kTable, const QByteArray &input = "a'b'c\n'abc'\n") {
    writeText(path("table.vlt"), table);
    writeText(path("input.txt"), input);
    start();
  }
  QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
  void start() {
    app = std::make_unique<CZavEvuveApp>(messages, dialogs);
    QVERIFY(app->initInstance({"-t", path("table.vlt"), "-o", path("out.txt"), path("input.txt")},
                              path("zavevuve.ini"), folder.path()));
    // Keys reach the window's shortcuts only in the active window.
    QApplication::setActiveWindow(&frame());
    QVERIFY(QTest::qWaitForWindowActive(&frame()));
  }
  CMainFrame &frame() const { return *app->mainFrame(); }
  CEEditView *view(WindowKind kind) const { return frame().childWindow(kind)->view(); }
  // Activates the window and puts the caret at the start of `line`.
  CEEditView *focus(WindowKind kind, int line = 1) {
    frame().mdiArea()->setActiveSubWindow(frame().childWindow(kind));
    CEEditView *edit = view(kind);
    edit->setFocus();
    edit->setTextCursor(QTextCursor(edit->document()->findBlockByNumber(line - 1)));
    return edit;
  }
  void selectFirstLine(CEEditView *edit) {
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
  }
  void key(QWidget *to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(to, key, modifiers);
    frame().updateCommandStates();
  }
};

enum class Edit { Typing, Cut, Paste, Delete, ReplaceAll };
enum class UndoBy { Menu, CtrlZ };
enum class RedoBy { Menu, CtrlY, CtrlShiftZ };

} // namespace

Q_DECLARE_METATYPE(WindowKind)
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(UndoBy)
Q_DECLARE_METATYPE(RedoBy)
Q_DECLARE_METATYPE(MessageAnswer)

class EditingTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void everyEditIsUndoneAndRedoneInOneStep_data() {
    QTest::addColumn<WindowKind>("window");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<UndoBy>("undoBy");
    QTest::addColumn<RedoBy>("redoBy");
    const auto row = [](const char *name, WindowKind window, Edit edit, UndoBy undo, RedoBy redo) {
      QTest::newRow(name) << window << edit << undo << redo;
    };
    row("table: typing", WindowKind::Table, Edit::Typing, UndoBy::CtrlZ, RedoBy::CtrlY);
    row("table: cut", WindowKind::Table, Edit::Cut, UndoBy::Menu, RedoBy::CtrlShiftZ);
    row("table: paste", WindowKind::Table, Edit::Paste, UndoBy::CtrlZ, RedoBy::Menu);
    row("table: delete", WindowKind::Table, Edit::Delete, UndoBy::Menu, RedoBy::CtrlY);
    row("table: Replace All", WindowKind::Table, Edit::ReplaceAll, UndoBy::CtrlZ, RedoBy::Menu);
    row("input: typing", WindowKind::Input, Edit::Typing, UndoBy::Menu, RedoBy::CtrlShiftZ);
    row("input: cut", WindowKind::Input, Edit::Cut, UndoBy::CtrlZ, RedoBy::CtrlY);
    row("input: Replace All", WindowKind::Input, Edit::ReplaceAll, UndoBy::Menu, RedoBy::CtrlY);
  }
  void everyEditIsUndoneAndRedoneInOneStep() {
    QFETCH(WindowKind, window);
    QFETCH(Edit, edit);
    QFETCH(UndoBy, undoBy);
    QFETCH(RedoBy, redoBy);
    Fixture f;
    CEEditView *view = f.focus(window);
    const QString before = view->viewText();
    f.frame().updateCommandStates();
    QVERIFY(!f.frame().action(CommandId::Undo)->isEnabled()); // nothing to undo yet
    switch (edit) {
    case Edit::Typing:
      QTest::keyClicks(view, QStringLiteral("abc"));
      break;
    case Edit::Cut:
      f.selectFirstLine(view);
      f.key(view, Qt::Key_X, Qt::ControlModifier);
      break;
    case Edit::Paste:
      QApplication::clipboard()->setText(QStringLiteral("pasted\n"));
      f.key(view, Qt::Key_V, Qt::ControlModifier);
      break;
    case Edit::Delete:
      f.selectFirstLine(view);
      f.frame().runCommand(CommandId::Delete);
      break;
    case Edit::ReplaceAll:
      QVERIFY(replaceAllInView(*view, QStringLiteral("'"), QStringLiteral("\""), {}) > 1);
      break;
    }
    const QString after = view->viewText();
    QVERIFY(after != before);
    f.frame().updateCommandStates();
    QVERIFY(f.frame().action(CommandId::Undo)->isEnabled());
    QVERIFY(!f.frame().action(CommandId::Redo)->isEnabled());

    if (undoBy == UndoBy::Menu) {
      f.frame().action(CommandId::Undo)->trigger();
    } else {
      f.key(view, Qt::Key_Z, Qt::ControlModifier);
    }
    QCOMPARE(view->viewText(), before);
    QVERIFY(f.frame().action(CommandId::Redo)->isEnabled());

    switch (redoBy) {
    case RedoBy::Menu:
      f.frame().action(CommandId::Redo)->trigger();
      break;
    case RedoBy::CtrlY:
      f.key(view, Qt::Key_Y, Qt::ControlModifier);
      break;
    case RedoBy::CtrlShiftZ:
      f.key(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      break;
    }
    QCOMPARE(view->viewText(), after);
  }

  void breakpointsFollowUndoAndRedo() {
    Fixture f;
    CEEditView *table = f.focus(WindowKind::Table, 3);
    f.frame().runCommand(CommandId::ToggleBreakpoint);
    f.focus(WindowKind::Table, 1);
    f.key(table, Qt::Key_Return);
    f.key(table, Qt::Key_Return);
    QCOMPARE(f.app->context().breakpoints.lines(), std::vector<int>{5});
    f.key(table, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.app->context().breakpoints.lines(), std::vector<int>{4});
    f.key(table, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.app->context().breakpoints.lines(), std::vector<int>{3});
    f.key(table, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.app->context().breakpoints.lines(), std::vector<int>{4});
  }

  void compileErrorsFollowAnUndo() {
    Fixture f("'a' > 'x'\nbogus > 'y'\n");
    f.frame().runCommand(CommandId::Go);
    f.messages.clear();
    CEEditView *table = f.focus(WindowKind::Table, 1);
    table->insertPlainText(QStringLiteral("c one\nc two\n"));
    f.frame().runCommand(CommandId::Undo);
    f.frame().runCommand(CommandId::NextError);
    QCOMPARE(table->caretLine(), 2);
    QCOMPARE(table->textCursor().block().text(), QStringLiteral("bogus > 'y'"));
  }

  void theUndoHistorySurvivesARun() {
    Fixture f;
    CEEditView *table = f.focus(WindowKind::Table, 1);
    QTest::keyClicks(table, QStringLiteral("c "));
    f.frame().runCommand(CommandId::Go);
    f.frame().updateCommandStates();
    QVERIFY(f.frame().action(CommandId::Undo)->isEnabled()); // the history survives the run
    f.frame().runCommand(CommandId::Undo);
    QCOMPARE(table->viewText(), QString::fromLatin1(kTable));
  }

  // The question before a run about the input window's changes: Yes saves
  // and runs, No runs the file on disk and keeps the edits, Cancel does
  // not run.
  void theQuestionBeforeARunKeepsTheInputsEdits_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QByteArray>("fileAfter");
    QTest::addColumn<QByteArray>("output"); // empty: no run
    QTest::addColumn<bool>("modifiedAfter");
    QTest::newRow("Yes") << MessageAnswer::Yes << QByteArray("bb\n") << QByteArray("yy\n") << false;
    QTest::newRow("No") << MessageAnswer::No << QByteArray("aa\n") << QByteArray("xx\n") << true;
    QTest::newRow("Cancel") << MessageAnswer::Cancel << QByteArray("aa\n") << QByteArray() << true;
  }
  void theQuestionBeforeARunKeepsTheInputsEdits() {
    QFETCH(MessageAnswer, answer);
    QFETCH(QByteArray, fileAfter);
    QFETCH(QByteArray, output);
    QFETCH(bool, modifiedAfter);
    for (const bool stopOnTheWay : {false, true}) {
      Fixture f(kTable, "aa\n");
      CEEditView *input = f.focus(WindowKind::Input);
      input->selectAll();
      input->insertPlainText(QStringLiteral("bb\n"));
      // A stop shows the engine's input in the window for a while: every
      // stop goes on with Go.
      QTimer goOn;
      QObject::connect(&goOn, &QTimer::timeout, [&f] {
        if (f.app->debugRun().running && !f.app->debugRun().goRequested) {
          f.frame().runCommand(CommandId::Go);
        }
      });
      goOn.start(1);
      f.messages.answers = {answer};
      f.frame().runCommand(stopOnTheWay ? CommandId::SingleStep : CommandId::Go);
      QCOMPARE(f.messages.shown.at(0).text,
               "Save changes to " + f.frame().inputDocument()->title() + "?");
      QCOMPARE(f.messages.shown.at(0).buttons, MessageButtons::YesNoCancel);
      QCOMPARE(fileText(f.path("input.txt")), fileAfter);
      QCOMPARE(fileText(f.path("out.txt")), output);
      QCOMPARE(input->viewText(), QStringLiteral("bb\n"));
      QCOMPARE(f.frame().inputDocument()->isModified(), modifiedAfter);
      QVERIFY(!input->isReadOnly());
    }
  }
};

QTEST_MAIN(EditingTest)
#include "editing_test.moc"
