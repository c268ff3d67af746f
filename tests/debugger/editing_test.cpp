// Editing in the document windows as a table author meets it: undo and
// redo of every kind of edit, with the breakpoints following them; the
// breakpoint strip's click; the question before a run; Ctrl+O, Save As,
// the recent tables and where the file dialogs open; the profile of a
// table saved for the first time; the windows' places and Cascade; files
// that are not UTF-8 throughout.
#include "app/application.h"
#include "editor/view_search.h"
#include "platform/current_files.h"
#include "platform/ini_file.h"
#include "session_fixture.h"
#include "windows/add_watch_dialog.h"
#include "windows/breakpoint_margin.h"
#include "windows/cascade_layout.h"
#include "windows/input_view.h"
#include "windows/main_window.h"
#include "windows/table_view.h"
#include "windows/watch_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <map>

namespace {

// Each rule turns one letter into another, so a run's output tells which input it read: aa gives
// xx and bb gives yy. The breakpoint tests count on its three lines.
const QByteArray kTable = "'a' > 'x'\n'b' > 'y'\n'c' > 'z'\n";

// A running session over a table and an input file in its own folder, with helpers that act as the
// user does. A test queues answers in the inherited dialogs and messages before the command that
// asks for them, then looks at the windows, the files and what the ports recorded.
struct Fixture : SessionFixture {
  explicit Fixture(const QByteArray &table = kTable, const QByteArray &input = "a'b'c\n'abc'\n")
      : SessionFixture(table, input, Start::Activated) {}
  // Activates the window and puts the caret at the start of `line`.
  EditView *focus(WindowKind kind, int line = 1) {
    // Both the active window and the focus are set: menu commands such as Save act on the active
    // window, while keys go to the widget.
    frame().mdiArea()->setActiveSubWindow(frame().childWindow(kind));
    EditView *edit = view(kind);
    edit->setFocus();
    // Lines count from 1 here, the document's blocks from 0.
    edit->setTextCursor(QTextCursor(edit->document()->findBlockByNumber(line - 1)));
    return edit;
  }
  // A new cursor starts at position 0, so this takes the first line without its break; cutting it
  // leaves an empty line.
  void selectFirstLine(EditView *edit) {
    QTextCursor cursor(edit->document());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
  }
  void addWatch(const char *name) {
    // The name is captured as a pointer and read only when the dialog opens, so it has to live
    // until then, as a string literal does. Returning Accepted stands for OK; the dialog's own
    // accept() is not called.
    dialogs.dialogs.push_back([name](QDialog &dialog) {
      auto &add = static_cast<AddWatchDialog &>(dialog);
      add.nameField()->setText(QString::fromLatin1(name));
      add.storeButton()->setChecked(true);
      return int(QDialog::Accepted);
    });
    frame().runCommand(CommandId::AddWatch);
  }
  // The File menu's entries, as the menu shows them.
  QList<QAction *> fileMenu() const {
    QMenu *menu = frame().menuBar()->actions().at(0)->menu();
    // Qt sends this signal just before a menu opens. Raising it by hand lets entries that are
    // filled in at that moment be in the list, though no menu is shown.
    Q_EMIT menu->aboutToShow();
    return menu->actions();
  }
  // A key as the user presses it: the commands' states are those of the
  // idle time before it.
  void key(QWidget *to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The shortcut of a disabled action does not fire, so the states have to be current before the
    // key. The second update lets a test check them straight away, as with Redo after an undo.
    frame().updateCommandStates();
    QTest::keyClick(to, key, modifiers);
    frame().updateCommandStates();
  }
};

enum class Click { Once, Twice, Double, Right, BelowTheText };

enum class Edit { Typing, Cut, Paste, Delete, ReplaceAll };
enum class UndoBy { Menu, CtrlZ };
enum class RedoBy { Menu, CtrlY, CtrlShiftZ };

} // namespace

Q_DECLARE_METATYPE(WindowKind)
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(UndoBy)
Q_DECLARE_METATYPE(RedoBy)
Q_DECLARE_METATYPE(MessageAnswer)
Q_DECLARE_METATYPE(Click)
Q_DECLARE_METATYPE(DialogSubject)

class EditingTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Eight rows stand for the 60 combinations of window, edit, undo and redo. Every edit occurs in
  // the table window, and every way to undo and redo occurs in both windows.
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
  // Keeps the text from before and after one edit, then asks for exactly one undo and one redo:
  // the first must bring back the whole old text, the second the whole new one. An edit recorded
  // as several steps would stop halfway.
  void everyEditIsUndoneAndRedoneInOneStep() {
    QFETCH(WindowKind, window);
    QFETCH(Edit, edit);
    QFETCH(UndoBy, undoBy);
    QFETCH(RedoBy, redoBy);
    Fixture f;
    EditView *view = f.focus(window);
    const QString before = view->viewText();
    f.frame().updateCommandStates();
    QVERIFY(!f.frame().action(CommandId::Undo)->isEnabled()); // nothing to undo yet
    switch (edit) {
    case Edit::Typing:
      // Qt joins letters typed in a row into one undo step, so the three go together.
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
      // More than one replacement is needed: a single one would undo in one step even if each were
      // recorded on its own.
      QVERIFY(replaceAllInView(*view, QStringLiteral("'"), QStringLiteral("\""), {}) > 1);
      break;
    }
    const QString after = view->viewText();
    // An edit that changed nothing would let the comparisons after undo and redo pass without
    // showing anything.
    QVERIFY(after != before);
    // Typing, Delete and Replace All do not go through key(), so the states are refreshed here.
    // This also matters for the menu branch below, as trigger() does nothing on a disabled action.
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
    EditView *table = f.focus(WindowKind::Table, 3);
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
    EditView *table = f.focus(WindowKind::Table, 1);
    // Inserted in one call, the two lines are one undo step. They push the faulty line down to 4
    // and the undo brings it back to 2, where Next Error has to land.
    table->insertPlainText(QStringLiteral("c one\nc two\n"));
    f.frame().runCommand(CommandId::Undo);
    f.frame().runCommand(CommandId::NextError);
    QCOMPARE(table->caretLine(), 2);
    QCOMPARE(table->textCursor().block().text(), QStringLiteral("bogus > 'y'"));
  }

  void theUndoHistorySurvivesARun() {
    Fixture f;
    EditView *table = f.focus(WindowKind::Table, 1);
    QTest::keyClicks(table, QStringLiteral("c "));
    f.frame().runCommand(CommandId::Go);
    f.frame().updateCommandStates();
    QVERIFY(f.frame().action(CommandId::Undo)->isEnabled()); // the history survives the run
    // The two typed characters go in one step, back to the text as it was loaded.
    f.frame().runCommand(CommandId::Undo);
    QCOMPARE(table->viewText(), QString::fromLatin1(kTable));
  }

  void aClickInTheStripTogglesTheLinesBreakpoint_data() {
    QTest::addColumn<Click>("click");
    QTest::addColumn<std::vector<int>>("after");
    QTest::newRow("one click sets") << Click::Once << std::vector<int>{2};
    QTest::newRow("a second click clears") << Click::Twice << std::vector<int>{};
    // A double click has to count as one toggle; counted as two, it would end like the row above,
    // with no breakpoint.
    QTest::newRow("a double click sets") << Click::Double << std::vector<int>{2};
    QTest::newRow("the right button does not") << Click::Right << std::vector<int>{};
    QTest::newRow("below the last line: nothing") << Click::BelowTheText << std::vector<int>{};
  }
  void aClickInTheStripTogglesTheLinesBreakpoint() {
    QFETCH(Click, click);
    QFETCH(std::vector<int>, after);
    Fixture f;
    auto *table = static_cast<TableView *>(f.focus(WindowKind::Table));
    BreakpointMargin *strip = table->margin();
    const QRect line2 = table->cursorRect(QTextCursor(table->document()->findBlockByNumber(1)));
    const QPoint at(strip->width() / 2, line2.center().y());
    switch (click) {
    case Click::Once:
      QTest::mouseClick(strip, Qt::LeftButton, {}, at);
      break;
    case Click::Twice:
      QTest::mouseClick(strip, Qt::LeftButton, {}, at);
      QTest::mouseClick(strip, Qt::LeftButton, {}, at);
      break;
    case Click::Double:
      QTest::mouseDClick(strip, Qt::LeftButton, {}, at);
      break;
    case Click::Right:
      QTest::mouseClick(strip, Qt::RightButton, {}, at);
      break;
    case Click::BelowTheText:
      // Two pixels above the strip's lower edge, well under the few lines of text, where a click
      // has no line to act on.
      QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(at.x(), strip->height() - 2));
      break;
    }
    QCOMPARE(f.app->context().breakpoints.lines(), after);
    QCOMPARE(table->caretLine(), 1); // the caret stays where it was
  }

  void ctrlOOpensATableInTheTablesFolder() {
    Fixture f;
    QDir(f.folder.path()).mkdir(QStringLiteral("other"));
    writeText(f.path("other/second.vlt"), "'b' > 'c'\n");
    f.dialogs.files = {f.path("other/second.vlt")};
    // Pressed in the input window on purpose: the shortcut asks for a table from there too, and
    // starts in the table's folder.
    f.key(f.focus(WindowKind::Input), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f.dialogs.fileRequests.size(), size_t(1));
    QCOMPARE(f.dialogs.fileRequests[0].title, QStringLiteral("Open Vel Table"));
    QCOMPARE(f.dialogs.fileRequests[0].directory, f.folder.path());
    QCOMPARE(f.frame().tableDocument()->path(), f.path("other/second.vlt"));
    // The next dialog opens beside the table now open.
    f.frame().runCommand(CommandId::SetOutputFile);
    // section() from 0 to -2 drops the last part of the path and leaves the folder of out.txt:
    // this dialog goes by the output file, not by the table just opened.
    QCOMPARE(f.dialogs.fileRequests[1].directory, f.path("out.txt").section(u'/', 0, -2));
    f.frame().runCommand(CommandId::OpenVelTable);
    QCOMPARE(f.dialogs.fileRequests[2].directory, f.path("other"));
  }

  void saveAsGivesTheTableANewNameWithItsBreakpoints() {
    Fixture f;
    EditView *table = f.focus(WindowKind::Table, 2);
    f.frame().runCommand(CommandId::ToggleBreakpoint);
    table->insertPlainText(QStringLiteral("c new\n"));
    f.dialogs.files = {f.path("renamed.vlt")};
    f.frame().runCommand(CommandId::SaveAs);
    QCOMPARE(f.dialogs.fileRequests.at(0).title, QStringLiteral("Save As"));
    // For Save As the starting place is the file itself, not just its folder.
    QCOMPARE(f.dialogs.fileRequests.at(0).directory, f.path("table.vlt"));
    QCOMPARE(fileText(f.path("renamed.vlt")), "'a' > 'x'\nc new\n'b' > 'y'\n'c' > 'z'\n");
    QCOMPARE(fileText(f.path("table.vlt")), kTable); // the old file stays as it was
    QCOMPARE(f.frame().tableDocument()->path(), f.path("renamed.vlt"));
    QVERIFY(!f.frame().tableDocument()->isModified());
    // A table's profile lies beside it under the same name, with vdp in place of vlt.
    QCOMPARE(IniFile(f.path("renamed.vdp")).readString("BreakPoints", "BreakPoint1"),
             QStringLiteral("3"));
    QVERIFY(f.frame().close());
    f.app->writeSettings(); // the renamed table is the one opened next time
    QCOMPARE(IniFile(f.path("zavevuve.ini")).readString("Settings", "VelTable"),
             f.path("renamed.vlt"));
  }

  void saveAsWritesTheInputAgainWhereverTheUserSays() {
    Fixture f;
    EditView *input = f.focus(WindowKind::Input);
    QFile::remove(f.path("input.txt")); // deleted behind the window's back
    input->insertPlainText(QStringLiteral("new "));
    f.dialogs.files = {f.path("again.txt")};
    f.frame().runCommand(CommandId::SaveAs);
    QCOMPARE(fileText(f.path("again.txt")), QByteArray("new a'b'c\n'abc'\n"));
    QCOMPARE(f.app->context().state.inputPath, f.path("again.txt"));
    QVERIFY(f.frame().inputDocument()->title().endsWith(QStringLiteral("again.txt")));
    QVERIFY(!f.frame().inputDocument()->isModified());
    // Save As is there in the table and input windows only, and never
    // during a run.
    f.frame().mdiArea()->setActiveSubWindow(f.frame().childWindow(WindowKind::Output));
    // The states follow the active window only once they are refreshed, so this has to stand
    // between activating the output window and looking at Save As.
    f.frame().updateCommandStates();
    QVERIFY(!f.frame().action(CommandId::SaveAs)->isEnabled());
  }

  // A new table saved for the first time keeps its breakpoints and
  // watches: they are in its profile at exit, and back at the next start.
  void aNewTableSavedForTheFirstTimeKeepsItsProfile() {
    Fixture f;
    f.key(f.focus(WindowKind::Table), Qt::Key_N, Qt::ControlModifier);
    EditView *table = f.focus(WindowKind::Table);
    QTest::keyClicks(table, QStringLiteral("'a' > 'b'"));
    // A new table has no path yet, so Ctrl+S asks for one; the answer must be queued before the
    // key.
    f.dialogs.files = {f.path("ru.vlt")};
    f.key(table, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fileText(f.path("ru.vlt")), QByteArray("'a' > 'b'"));
    // The breakpoint and the watches are added after the save, so the save cannot have written
    // them: they reach the profile later, on the way out.
    f.key(table, Qt::Key_F9);
    f.addWatch("one");
    f.addWatch("two");
    f.exitAndStartAgain();
    const IniFile profile(f.path("ru.vdp"));
    QCOMPARE(profile.readString("BreakPoints", "BreakPoint1"), QStringLiteral("1"));
    QCOMPARE(profile.readString("Stores", "Store2"), QStringLiteral("two"));
    f.dialogs.files = {f.path("ru.vlt")};
    // Opening the table is what brings its breakpoints and watches back from the profile.
    f.frame().runCommand(CommandId::OpenVelTable);
    QCOMPARE(f.app->context().breakpoints.lines(), std::vector<int>{1});
    QCOMPARE(f.frame().watchDocument()->watches().stores(), (QStringList{"one", "two"}));
  }

  void aProfileTakenOverByANewNameKeepsNoOldBreakpoints() {
    Fixture f;
    IniFile old(f.path("ru.vdp"));
    for (int i = 1; i <= 3; ++i) {
      old.writeInt("BreakPoints", QStringLiteral("BreakPoint%1").arg(i), 10 + i);
    }
    f.focus(WindowKind::Table, 2);
    f.frame().runCommand(CommandId::ToggleBreakpoint);
    f.dialogs.files = {f.path("ru.vlt")};
    f.frame().runCommand(CommandId::SaveAs);
    const IniFile profile(f.path("ru.vdp"));
    QCOMPARE(profile.readString("BreakPoints", "BreakPoint1"), QStringLiteral("2"));
    QVERIFY(!profile.contains("BreakPoints", "BreakPoint2"));
  }

  void theRecentTablesAreInTheFileMenuAndOpen() {
    Fixture f;
    writeText(f.path("second.vlt"), "'b' > 'c'\n");
    f.dialogs.files = {f.path("second.vlt")};
    f.frame().runCommand(CommandId::OpenVelTable);
    QStringList texts;
    QAction *first = nullptr;
    for (QAction *item : f.fileMenu()) {
      // The recent tables are the entries that begin with an ampersand and a digit. Testing the
      // ampersand first keeps at(1) from being reached on a separator's empty text.
      if (item->text().startsWith(u'&') && item->text().at(1).isDigit()) {
        texts.append(item->text());
        first = first ? first : item;
      }
    }
    QCOMPARE(texts.size(), 2);
    // The latest table comes first: second.vlt was opened after table.vlt.
    QVERIFY(texts[0].startsWith(QStringLiteral("&1 ")) && texts[0].endsWith("second.vlt"));
    QVERIFY(texts[1].startsWith(QStringLiteral("&2 ")) && texts[1].endsWith("table.vlt"));
    QCOMPARE(f.fileMenu().indexOf(f.frame().action(CommandId::Exit)),
             f.fileMenu().size() - 1); // Exit stays last
    QAction *older = nullptr;
    for (QAction *item : f.fileMenu()) {
      if (item->text().startsWith(QStringLiteral("&2 "))) {
        older = item;
      }
    }
    older->trigger();
    QCOMPARE(f.frame().tableDocument()->path(), f.path("table.vlt"));
    // A table gone from the disk is said so and leaves the list; the open
    // table stays.
    QFile::remove(f.path("second.vlt"));
    // The menu is read again and the entry matched by its file name, as its number may have
    // changed when table.vlt was opened.
    for (QAction *item : f.fileMenu()) {
      if (item->text().endsWith(QStringLiteral("second.vlt"))) {
        item->trigger();
      }
    }
    QCOMPARE(f.messages.texts(),
             QStringList{"Cannot open the change table\n" + f.path("second.vlt")});
    QCOMPARE(f.frame().tableDocument()->path(), f.path("table.vlt"));
    QCOMPARE(f.app->context().state.recentFiles, QStringList{f.path("table.vlt")});
    f.exitAndStartAgain();
    QCOMPARE(IniFile(f.path("zavevuve.ini")).readString("Recent File List", "File1"),
             f.path("table.vlt"));
    // The list went from two tables to one, so the file must hold no second entry that would bring
    // the missing table back at the next start.
    QVERIFY(!IniFile(f.path("zavevuve.ini")).contains("Recent File List", "File2"));
  }

  void fileDialogsOpenBesideTheCurrentFiles_data() {
    QTest::addColumn<DialogSubject>("subject");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("selectFile");
    QTest::addColumn<QString>("expected");
    // Paths are relative to the test's temporary folder. Only the folders t, i and o and the file
    // t/a.vlt exist there, so gone/ and t/new.vlt stand for things missing from the disk.
    const auto row = [](const char *name, DialogSubject subject, const char *table,
                        const char *input, const char *output, bool select, const char *expected) {
      QTest::newRow(name) << subject << QString::fromLatin1(table) << QString::fromLatin1(input)
                          << QString::fromLatin1(output) << select << QString::fromLatin1(expected);
    };
    using S = DialogSubject;
    row("table: its folder", S::Table, "t/a.vlt", "i/in.txt", "o/out.txt", false, "t");
    row("input: its folder", S::Input, "t/a.vlt", "i/in.txt", "o/out.txt", false, "i");
    row("output: its folder", S::Output, "t/a.vlt", "i/in.txt", "o/out.txt", false, "o");
    // In this row and the next two the subject has no folder of its own to offer: the input's
    // folder stands in for a table's, and the table's folder for the output's or the input's.
    row("new table: the input's", S::Table, "", "i/in.txt", "o/out.txt", false, "i");
    row("output gone: the table's", S::Output, "t/a.vlt", "i/in.txt", "gone/out.txt", false, "t");
    row("input gone: the table's", S::Input, "t/a.vlt", "gone/in.txt", "", false, "t");
    row("nothing known: empty", S::Table, "", "", "", false, "");
    // Asked to select the file, the function returns its full path if the file exists; t/new.vlt
    // does not, so the next row gets the folder.
    row("Save As: the file itself", S::Table, "t/a.vlt", "", "", true, "t/a.vlt");
    row("Save As, file gone: its folder", S::Table, "t/new.vlt", "", "", true, "t");
  }
  void fileDialogsOpenBesideTheCurrentFiles() {
    QFETCH(DialogSubject, subject);
    QFETCH(QString, table);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(bool, selectFile);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    QDir root(folder.path());
    for (const char *name : {"t", "i", "o"}) {
      root.mkdir(QString::fromLatin1(name));
    }
    writeText(root.filePath(QStringLiteral("t/a.vlt")), "");
    const auto full = [&root](const QString &path) {
      // An empty path means that no file is known and has to stay empty; joined to the root it
      // would become the folder itself.
      return path.isEmpty() ? path : root.filePath(path);
    };
    QCOMPARE(dialogFolder(subject, {full(table), full(input), full(output)}, selectFile),
             full(expected));
  }

  void windowsComeBackWhereTheyWereLeft() {
    Fixture f;
    // Each window gets a rectangle of its own, so places swapped between windows would show.
    const std::map<WindowKind, QRect> places{{WindowKind::Table, QRect(10, 10, 300, 200)},
                                             {WindowKind::Input, QRect(40, 250, 420, 150)},
                                             {WindowKind::Output, QRect(330, 20, 250, 260)},
                                             {WindowKind::Watch, QRect(500, 300, 200, 120)}};
    for (const auto &[kind, rect] : places) {
      f.frame().childWindow(kind)->setGeometry(rect);
    }
    f.exitAndStartAgain();
    for (const auto &[kind, rect] : places) {
      QCOMPARE(f.frame().childWindow(kind)->geometry(), rect);
    }
    f.frame().resize(f.frame().size() + QSize(40, 30)); // no tiling over them
    QCOMPARE(f.frame().childWindow(WindowKind::Input)->geometry(), places.at(WindowKind::Input));
    // Cascaded windows come back cascaded.
    f.frame().runCommand(CommandId::Cascade);
    const QRect cascaded = f.frame().childWindow(WindowKind::Output)->geometry();
    f.exitAndStartAgain();
    QCOMPARE(f.frame().childWindow(WindowKind::Output)->geometry(), cascaded);
    // ... with the windows further down in front, so every title bar shows.
    QWidget *viewport = f.frame().mdiArea()->viewport();
    // Probes each title bar in the middle, 5 pixels below the window's top edge. childAt() gives
    // the innermost widget there, so the loop climbs to the sub-window that holds it. If another
    // window covers the spot, that one is found instead, and where there is none the null pointer
    // fails the comparison.
    for (QMdiSubWindow *child : f.frame().mdiArea()->subWindowList()) {
      QWidget *shown =
          viewport->childAt(child->geometry().topLeft() + QPoint(child->width() / 2, 5));
      while (shown != nullptr && qobject_cast<QMdiSubWindow *>(shown) == nullptr) {
        shown = shown->parentWidget();
      }
      QCOMPARE(shown, child);
    }
    // The front window is the fourth, three equal steps from the corner: 3 * 28 = 84.
    QCOMPARE(f.frame().activeChild()->geometry().topLeft(), QPoint(84, 84)); // the front one
  }

  void cascadeGivesUsefulSizesWithTheActiveWindowInFront() {
    Fixture f;
    f.focus(WindowKind::Input);
    f.frame().runCommand(CommandId::Cascade);
    const QSize area = f.frame().mdiArea()->viewport()->size();
    // In this order the last entry is the topmost window, so back() is the one in front.
    const QList<QMdiSubWindow *> stacked =
        f.frame().mdiArea()->subWindowList(QMdiArea::StackingOrder);
    QCOMPARE(stacked.size(), 4);
    QCOMPARE(stacked.back(), f.frame().childWindow(WindowKind::Input));
    QCOMPARE(f.frame().activeChild(), f.frame().childWindow(WindowKind::Input));
    // The bottomRight() of a QRect is the last pixel inside it, hence one less than the width and
    // height.
    QCOMPARE(stacked.back()->geometry().bottomRight(), QPoint(area.width() - 1, area.height() - 1));
    for (QMdiSubWindow *child : stacked) {
      QVERIFY(child->width() >= area.width() / 2 && child->height() >= area.height() / 2);
    }
    QVERIFY(stacked[1]->y() > stacked[0]->y()); // every title bar shows
  }

  void cascadeLayoutSteps_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("count");
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QRect>("last");
    // The last of four windows is three steps of 30 in, at 90, and all have the size that is left:
    // 800 - 90 = 710 by 600 - 90 = 510.
    QTest::newRow("four windows") << QSize(800, 600) << 4 << QRect(0, 0, 710, 510)
                                  << QRect(90, 90, 710, 510);
    QTest::newRow("one window: the whole area")
        << QSize(800, 600) << 1 << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    // Three full steps would take 90, so the steps together are held to half the area. Down: 60 /
    // 2 = 30, which is 10 a step and leaves 30. Across: 100 / 2 = 50, which is 16 a step after
    // rounding down, so 48 in all, and leaves 52.
    QTest::newRow("a small area: shorter steps")
        << QSize(100, 60) << 4 << QRect(0, 0, 52, 30) << QRect(48, 30, 52, 30);
  }
  void cascadeLayoutSteps() {
    QFETCH(QSize, area);
    QFETCH(int, count);
    QFETCH(QRect, first);
    QFETCH(QRect, last);
    const std::vector<QRect> rects = cascadeLayout(area, count, 30);
    // Compared first because a failing QCOMPARE leaves the function: front() and back() must not
    // be reached on an empty list.
    QCOMPARE(int(rects.size()), count);
    QCOMPARE(rects.front(), first);
    QCOMPARE(rects.back(), last);
    QVERIFY(cascadeLayout(area, 0, 30).empty());
  }

  // The table: one byte that is not UTF-8, then Greek. The Greek
  // reads as Greek, the byte is kept, and a Greek letter typed is saved.
  void aTableWithABadByteReadsAndSavesAsUtf8() {
    // The byte \xff never occurs in UTF-8, while each Greek letter here is a valid pair of bytes.
    // One bad byte must not turn the whole file into Latin-1.
    const QByteArray table = "c bad byte: \xff\n'\xce\xb1' > '\xce\xac'\n";
    Fixture f(table);
    EditView *view = f.focus(WindowKind::Table, 2);
    QCOMPARE(view->document()->findBlockByNumber(1).text(), QStringLiteral("'\u03b1' > '\u03ac'"));
    // One step to the right passes the opening quote, so the letter goes in between the quotes.
    view->moveCursor(QTextCursor::Right);
    view->insertPlainText(QStringLiteral("\u03b1"));
    f.key(view, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(f.messages.shown.empty());
    // The bad byte comes back as the same single byte; a replacement character would have been
    // saved as three others.
    QCOMPARE(fileText(f.path("table.vlt")), "c bad byte: \xff\n'\xce\xb1\xce\xb1' > '\xce\xac'\n");
    // The run compiles exactly those bytes.
    f.frame().runCommand(CommandId::Go);
    QCOMPARE(f.messages.texts().size(), 1);
    QVERIFY(f.messages.texts()[0].startsWith(QStringLiteral("Velora Debugger completed")));
  }

  // A Latin-1 file that gained a character Latin-1 cannot hold: the save
  // says so and offers UTF-8; it never writes a '?'.
  void aCharacterLatin1CannotHoldIsNeverSavedAsASubstitute_data() {
    QTest::addColumn<WindowKind>("window");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QByteArray>("saved");
    // OK turns the whole file into UTF-8, not just the new letter: the single byte \xe9 becomes
    // \xc3\xa9. After Cancel the file keeps its old bytes.
    QTest::newRow("table, UTF-8 chosen")
        << WindowKind::Table << MessageAnswer::Ok << QByteArray("\xce\xb1'\xc3\xa9' > 'e'\n");
    QTest::newRow("table, cancelled")
        << WindowKind::Table << MessageAnswer::Cancel << QByteArray("'\xe9' > 'e'\n");
    // Written as two literals because a hex escape takes in every hex digit that follows: \xb1
    // directly before "ca" would be read as one longer number.
    QTest::newRow("input, UTF-8 chosen") << WindowKind::Input << MessageAnswer::Ok
                                         << QByteArray("\xce\xb1"
                                                       "caf\xc3\xa9\n");
  }
  void aCharacterLatin1CannotHoldIsNeverSavedAsASubstitute() {
    QFETCH(WindowKind, window);
    QFETCH(MessageAnswer, answer);
    QFETCH(QByteArray, saved);
    // A lone \xe9 before a quote or a line end is not valid UTF-8, so both files open as Latin-1,
    // where that byte is a whole letter.
    Fixture f("'\xe9' > 'e'\n", "caf\xe9\n");
    EditView *view = f.focus(window);
    view->insertPlainText(QStringLiteral("\u03b1"));
    f.messages.answers = {answer};
    f.frame().runCommand(CommandId::Save);
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].buttons, MessageButtons::OkCancel);
    // The message has to name the character that does not fit, in quotes, so the user can find it.
    QVERIFY2(f.messages.shown[0].text.contains(QStringLiteral("\"\u03b1\"")),
             qPrintable(f.messages.shown[0].text));
    QCOMPARE(fileText(f.path(window == WindowKind::Table ? "table.vlt" : "input.txt")), saved);
    // After Cancel the letter is still in the window and unsaved, so the document has to stay
    // marked as modified.
    QCOMPARE(f.frame().childWindow(window)->document()->isModified(),
             answer == MessageAnswer::Cancel);
  }

  void anEightBitFileIsSaidSoWhenOpened() {
    Fixture f("'\xe9' > 'e'\n", "caf\xe9\n");
    // The input file is Latin-1 as well, yet the text left in the message line is the one about
    // the table.
    QCOMPARE(f.frame().messageText(),
             QStringLiteral("table.vlt is not UTF-8 text: it is shown one character per byte "
                            "(Latin-1)."));
    QCOMPARE(f.view(WindowKind::Table)->viewText(), QStringLiteral("'\u00e9' > 'e'\n"));
    writeText(f.path("utf8.vlt"), "'\xc3\xa9' > 'e'\n");
    // Emptied so that the check below sees only what opening the next table puts there; the old
    // text would fail it.
    f.frame().setMessageText(QString());
    f.dialogs.files = {f.path("utf8.vlt")};
    f.frame().runCommand(CommandId::OpenVelTable);
    QVERIFY(!f.frame().messageText().contains(QStringLiteral("Latin-1")));
  }

  // The question before a run about the input window's changes: Yes saves
  // and runs, No runs the file on disk and keeps the edits, Cancel does
  // not run.
  void theQuestionBeforeARunKeepsTheInputsEdits_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QByteArray>("fileAfter");
    QTest::addColumn<QByteArray>("output"); // empty: no run
    QTest::addColumn<bool>("modifiedAfter");
    // The disk holds aa and the window bb, so the output tells which of them the run read: yy for
    // the window's text, xx for the file's.
    QTest::newRow("Yes") << MessageAnswer::Yes << QByteArray("bb\n") << QByteArray("yy\n") << false;
    QTest::newRow("No") << MessageAnswer::No << QByteArray("aa\n") << QByteArray("xx\n") << true;
    QTest::newRow("Cancel") << MessageAnswer::Cancel << QByteArray("aa\n") << QByteArray() << true;
  }
  void theQuestionBeforeARunKeepsTheInputsEdits() {
    QFETCH(MessageAnswer, answer);
    QFETCH(QByteArray, fileAfter);
    QFETCH(QByteArray, output);
    QFETCH(bool, modifiedAfter);
    // Each answer is tried in a run straight through and in one begun with a single step, with a
    // new session for each.
    for (const bool stopOnTheWay : {false, true}) {
      Fixture f(kTable, "aa\n");
      EditView *input = f.focus(WindowKind::Input);
      input->selectAll();
      input->insertPlainText(QStringLiteral("bb\n"));
      // A stop shows the engine's input in the window for a while: every
      // stop goes on with Go.
      QTimer goOn;
      // Nothing else here continues a stopped run, so without the timer the checks below would not
      // find a finished one. The timer is declared after the fixture and so destroyed before it:
      // it cannot fire into a session that is gone.
      QObject::connect(&goOn, &QTimer::timeout, [&f] {
        if (f.app->debugRun().stopped()) {
          f.frame().runCommand(CommandId::Go);
        }
      });
      goOn.start(1);
      f.messages.answers = {answer};
      f.frame().runCommand(stopOnTheWay ? CommandId::SingleStep : CommandId::Go);
      // The question is the first message. A run that goes ahead can add its own when it
      // completes, so the number of messages is not checked.
      QCOMPARE(f.messages.shown.at(0).text,
               "Save changes to " + f.frame().inputDocument()->title() + "?");
      QCOMPARE(f.messages.shown.at(0).buttons, MessageButtons::YesNoCancel);
      QCOMPARE(fileText(f.path("input.txt")), fileAfter);
      QCOMPARE(fileText(f.path("out.txt")), output);
      // Whatever a stop showed in the window, the edited text has to be back after the run, even
      // for No, where the run read something else, and the window has to take typing again.
      QCOMPARE(input->viewText(), QStringLiteral("bb\n"));
      QCOMPARE(f.frame().inputDocument()->isModified(), modifiedAfter);
      QVERIFY(!input->isReadOnly());
    }
  }
};

QTEST_MAIN(EditingTest)
#include "editing_test.moc"
