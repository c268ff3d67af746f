// Find, Replace, Go To and the toolbar: the caret escapes and the search
// options, the histories and their settings, the dialogs' buttons, Replace
// All as one undo step, Go To's checks, the search box's keys and the
// toolbar's buttons.
#include "editor/find_dialog.h"
#include "editor/find_replace.h"
#include "editor/goto_dialog.h"
#include "editor/view_search.h"
#include "platform/ini_file.h"
#include "scratch_app_context.h"
#include "scripted_dialog_port.h"
#include "scripted_message_port.h"
#include "test_files.h"
#include "windows/edit_bar.h"
#include "windows/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

namespace {

// Drives the search code through a plain text view while scripted ports stand in for message boxes
// and modal dialogs. A test queues a closure that fills in the dialog, then calls the search
// method, which runs the closure while its dialog is open. Results are read back from the view's
// selection, the messages recorded by the port and the status texts. The closure has to be queued
// before the call that opens the dialog. The ports and the view are declared ahead of the searcher
// because it is built from references to the ports and a callback returning the view, so they must
// outlive it.
struct Fixture {
  ScriptedMessagePort messages;
  ScriptedDialogPort dialogs;
  QPlainTextEdit view;
  FindReplace find{messages, dialogs, nullptr, [this] { return &view; }};
  QStringList statusTexts;

  explicit Fixture(const QString &text = QString()) {
    view.setPlainText(text);
    find.setStatusReporter([this](const QString &text) { statusTexts.append(text); });
  }
  QString selection() const { return view.textCursor().selectedText(); }
  int selectionStart() const { return view.textCursor().selectionStart(); }
};

// Answers the Find dialog with a text, options and Find Next.
std::function<int(QDialog &)> findWith(const QString &text, SearchOptions options = {}) {
  // Text and options are captured by value because the closure runs later, when the dialog opens.
  // The cast to a reference throws if another kind of dialog appears. The result is read back
  // after accept() instead of returning Accepted, since accept() can refuse the input and leave
  // the dialog rejected.
  return [text, options](QDialog &dialog) {
    auto &find = dynamic_cast<FindDialog &>(dialog);
    find.findBox()->setEditText(text);
    find.setOptions(options);
    find.accept();
    return find.result();
  };
}

std::function<int(QDialog &)> gotoLine(const QString &line) {
  // The line is text, not a number, so that bad input such as "x" can be entered too. As in
  // findWith, result() passes on whatever accept() decided.
  return [line](QDialog &dialog) {
    auto &go = dynamic_cast<GotoDialog &>(dialog);
    go.lineEdit()->setText(line);
    go.accept();
    return go.result();
  };
}

const QString notFoundText = QStringLiteral("Velora Debugger has finished searching the file");

} // namespace

// Qt Test runs each private slot as a test and calls a slot once per row when a slot of the same
// name ending in _data exists. No state is shared between tests: each builds its own objects.
class FindReplaceTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void searches_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("found");
    // The last column is the document position where the match starts, or -1 for no match. A line
    // end takes one position, as a character does.
    const auto row = [](const char *name, const char *text, const char *typed, bool matchCase,
                        bool wholeWord, int found) {
      QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(typed) << matchCase
                          << wholeWord << found;
    };
    // In "xa\nbc" the typed a^pb becomes a, line end, b, which covers positions 1 to 4.
    row("^p across a line end", "xa\nbc", "a^pb", false, false, 1);
    row("^^ is one caret", "a^b", "^^", false, false, 1);
    row("^t is a tab", "a\tb", "a^tb", false, false, 0);
    // A caret before a character with no special meaning is dropped, so ^x finds the plain x at 1.
    row("^ and another character", "1x2", "^x", false, false, 1);
    row("caret at the end dropped", "xab", "ab^", false, false, 1);
    row("any case", "xxAb", "ab", false, false, 2);
    row("match case passes over", "Ab ab", "ab", true, false, 3);
    // The "cat" inside "concat" starts at 3 and is rejected as part of a word; the separate word
    // starts at 7. The next row finds the one at 3 with the option off.
    row("whole word passes over", "concat cat", "cat", false, true, 7);
    row("inside a word", "concat cat", "cat", false, false, 3);
    // A line end has to count as a word boundary, or the match at 2 would be missed.
    row("whole word at a line end", "a cat\nb", "cat", false, true, 2);
    row("not found", "abc", "zz", false, false, -1);
  }
  void searches() {
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(int, found);
    Fixture f(text);
    f.dialogs.dialogs.push_back(findWith(typed, {matchCase, wholeWord}));
    f.find.find(f.view);
    if (found < 0) {
      QCOMPARE(f.messages.texts(), QStringList{notFoundText});
      QCOMPARE(f.messages.shown.front().caption, QStringLiteral("Velora Debugger"));
      QVERIFY(!f.view.textCursor().hasSelection());
    } else {
      QVERIFY(f.messages.shown.empty());
      QCOMPARE(f.selectionStart(), found);
      // The selection is as long as the expanded text, not the typed one: a^pb is four characters
      // typed but selects three.
      QCOMPARE(f.view.textCursor().selectionEnd() - found, int(expandSearchEscapes(typed).size()));
    }
  }

  // Each search starts behind the current match, so the three occurrences come at 0, 3 and 6. No
  // status text may appear, because none of these steps passes the end.
  void findNextMovesOnAndNeedsAText() {
    Fixture f(QStringLiteral("ab ab ab"));
    QVERIFY(!f.find.findNext(f.view)); // nothing searched yet: the caller opens Find
    f.dialogs.dialogs.push_back(findWith(QStringLiteral("ab")));
    f.find.find(f.view);
    QCOMPARE(f.selectionStart(), 0);
    QVERIFY(f.find.findNext(f.view));
    QCOMPARE(f.selectionStart(), 3);
    QVERIFY(f.find.findNext(f.view));
    QCOMPARE(f.selectionStart(), 6);
    QVERIFY(f.statusTexts.isEmpty());
  }

  // Find Next and the search box go on from the top once when nothing
  // follows the caret, and say so; a text that is nowhere gets the box.
  void searchesWrapToTheTopOnce_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectTo");
    QTest::addColumn<bool>("fromTheBox");
    QTest::addColumn<int>("found"); // -1: the not-found box
    QTest::addColumn<bool>("wrapped");
    QTest::newRow("one follows") << "ab ab" << 1 << 1 << false << 3 << false;
    QTest::newRow("only before the caret") << "ab xx" << 3 << 3 << false << 0 << true;
    QTest::newRow("from the box") << "ab xx" << 3 << 3 << true << 0 << true;
    // The search starts at the end of the selection, position 5, where nothing follows. It wraps
    // and comes back to the same occurrence at 3, which still counts as wrapped.
    QTest::newRow("the only one is selected") << "xx ab" << 3 << 5 << false << 3 << true;
    // No status text is expected here: the wrap is reported only when it leads to a match.
    QTest::newRow("nowhere") << "xy xy" << 1 << 2 << false << -1 << false;
    QTest::newRow("nowhere, from the box") << "xy xy" << 1 << 2 << true << -1 << false;
  }
  void searchesWrapToTheTopOnce() {
    QFETCH(QString, text);
    QFETCH(int, selectFrom);
    QFETCH(int, selectTo);
    QFETCH(bool, fromTheBox);
    QFETCH(int, found);
    QFETCH(bool, wrapped);
    Fixture f(text);
    QTextCursor cursor = f.view.textCursor();
    cursor.setPosition(selectFrom);
    // KeepAnchor leaves the anchor at selectFrom, so the range becomes a selection. Rows with
    // equal positions get a bare caret.
    cursor.setPosition(selectTo, QTextCursor::KeepAnchor);
    f.view.setTextCursor(cursor);
    if (fromTheBox) {
      f.find.searchFromBox(QStringLiteral("ab"));
    } else {
      f.dialogs.dialogs.push_back(findWith(QStringLiteral("ab")));
      f.find.find(f.view); // the Find dialog searches as Find Next does
    }
    // Comparing the whole list also proves that the wrap is reported once and not repeated.
    QCOMPARE(f.statusTexts, wrapped ? QStringList{"Passed the end of the file; searched on from "
                                                  "the top."}
                                    : QStringList());
    if (found < 0) {
      QCOMPARE(f.messages.texts(), QStringList{notFoundText});
      QCOMPARE(f.selectionStart(), selectFrom); // the selection stays
      QCOMPARE(f.view.textCursor().selectionEnd(), selectTo);
    } else {
      QVERIFY(f.messages.shown.empty());
      QCOMPARE(f.selectionStart(), found);
      QCOMPARE(f.selection(), QStringLiteral("ab"));
    }
  }

  void findTakesTheSelectionAndCancelRestores() {
    Fixture f(QStringLiteral("one two"));
    QTextCursor cursor = f.view.textCursor();
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    f.view.setTextCursor(cursor);
    QString shown;
    // The closure reads the text the dialog opened with and answers Rejected without calling
    // accept(). Capturing by reference is fine because it runs inside the find() call below.
    f.dialogs.dialogs.push_back([&shown](QDialog &dialog) {
      shown = dynamic_cast<FindDialog &>(dialog).findText();
      return int(QDialog::Rejected);
    });
    f.find.find(f.view);
    QCOMPARE(shown, QStringLiteral("two"));
    QCOMPARE(f.find.lastFindText(), QString()); // Cancel keeps what was before
    QVERIFY(f.find.searchHistory().texts().isEmpty());
  }

  void findDialogRefusesAnEmptyText() {
    ScriptedMessagePort messages;
    FindDialog dialog(messages);
    dialog.findBox()->setEditText(QString());
    // The dialog is never executed, so its result is still the initial Rejected, and a refused
    // accept() leaves it so. The refusal shows up as one beep.
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(messages.beeps.size(), std::size_t(1));
  }

  // Adding t1 to t11 pushes out t1, the oldest. Adding t7 again moves it to the front instead of
  // storing it twice, so the size stays at ten.
  void historyKeepsTenMostRecentFirst() {
    HistoryList history;
    for (int i = 1; i <= 11; ++i) {
      history.add(QStringLiteral("t%1").arg(i));
    }
    QCOMPARE(history.texts().size(), 10);
    QCOMPARE(history.texts().front(), QStringLiteral("t11"));
    QCOMPARE(history.texts().back(), QStringLiteral("t2"));
    history.add(QStringLiteral("t7")); // the fifth most recent
    QCOMPARE(history.texts().size(), 10);
    QCOMPARE(history.texts().mid(0, 3),
             (QStringList{QStringLiteral("t7"), QStringLiteral("t11"), QStringLiteral("t10")}));
    QCOMPARE(history.texts().count(QStringLiteral("t7")), 1);
    history.add(QStringLiteral("T7")); // another case is another text
    history.add(QString());            // nothing
    QCOMPARE(history.texts().mid(0, 2), (QStringList{QStringLiteral("T7"), QStringLiteral("t7")}));
  }

  void historiesLiveInTheSettingsFile() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("z.ini"));
    // Reading stops at the first empty entry, so History3 is not loaded although it has a text.
    writeText(path, "[SearchHistory]\nHistory0=b\nHistory1=a\nHistory2=\nHistory3=lost\n"
                    "[ReplaceHistory]\nHistory0=r\nHistory1=old\n");
    IniFile settings(path);
    Fixture f(QStringLiteral("a b c"));
    f.find.loadHistories(settings);
    QCOMPARE(f.find.searchHistory().texts(),
             (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    f.dialogs.dialogs.push_back(findWith(QStringLiteral("c")));
    f.find.find(f.view);
    f.find.saveHistories(settings);
    // The new search goes in front and moves b and a down one place. Saving writes just the three
    // entries held, so the stale History3 stays in the file, and the unused replace history comes
    // back unchanged.
    QCOMPARE(fileText(path), QByteArray("[SearchHistory]\nHistory0=c\nHistory1=b\nHistory2=a\n"
                                        "History3=lost\n[ReplaceHistory]\nHistory0=r\n"
                                        "History1=old\n"));
  }

  void replaceButtons() {
    Fixture f(QStringLiteral("a b a\na"));
    // Unlike Find, this needs no queued answer: the dialog stays open after the call returns, and
    // the test clicks its buttons directly.
    f.find.replace(f.view);
    ReplaceDialog *dialog = f.find.replaceDialog();
    QVERIFY(dialog != nullptr && dialog->isVisible());
    dialog->findBox()->setEditText(QStringLiteral("a"));
    dialog->replaceBox()->setEditText(QStringLiteral("x^py"));
    // The selection is no occurrence: Replace only finds the first.
    dialog->replaceButton()->click();
    QCOMPARE(f.view.toPlainText(), QStringLiteral("a b a\na"));
    QCOMPARE(f.selectionStart(), 0);
    // Now the selection is an occurrence, so it is replaced and the next one is selected. The
    // replacement takes three positions instead of one, which moves the second "a" from 4 to 6.
    dialog->replaceButton()->click();
    QCOMPARE(f.view.toPlainText(), QStringLiteral("x\ny b a\na"));
    QCOMPARE(f.selectionStart(), 6);
    dialog->replaceAllButton()->click();
    QCOMPARE(f.view.toPlainText(), QStringLiteral("x\ny b x\ny\nx\ny"));
    // A single undo restores both occurrences changed by Replace All but keeps the earlier single
    // replacement.
    f.view.undo(); // Replace All is one step
    QCOMPARE(f.view.toPlainText(), QStringLiteral("x\ny b a\na"));
    QCOMPARE(f.find.searchHistory().texts(), QStringList{QStringLiteral("a")});
    // The history keeps the text as typed, with its escape, and holds it once although it was used
    // repeatedly.
    QCOMPARE(f.find.replaceHistory().texts(), QStringList{QStringLiteral("x^py")});
    QCOMPARE(f.find.lastFindText(), QStringLiteral("a"));
    dialog->findBox()->setEditText(QStringLiteral("zz"));
    dialog->replaceAllButton()->click();
    QCOMPARE(f.messages.texts(), QStringList{notFoundText});
    dialog->findBox()->setEditText(QString());
    dialog->findNextButton()->click();
    QCOMPARE(f.messages.beeps.back(), MessageIcon::Warning);
    // The one box is still that of the "zz" search: an empty text only beeps.
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
  }

  void goTo_data() {
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("caretLine");
    QTest::newRow("0") << "0"
                       << "Line number must be greater than 0" << 1;
    QTest::newRow("one past the end") << "4"
                                      << "Line number is beyond end of document" << 1;
    QTest::newRow("the last line") << "3" << QString() << 3;
    QTest::newRow("no number") << "x"
                               << "Please enter an integer." << 1;
  }
  void goTo() {
    QFETCH(QString, entered);
    QFETCH(QString, message);
    QFETCH(int, caretLine);
    Fixture f(QStringLiteral("one\ntwo\nthree"));
    f.dialogs.dialogs.push_back(gotoLine(entered));
    f.find.goTo(f.view);
    QCOMPARE(f.messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.view.textCursor().blockNumber() + 1, caretLine);
    QCOMPARE(f.view.textCursor().positionInBlock(), 0);
  }

  void searchBoxKeys() {
    Fixture f(QStringLiteral("find me"));
    SearchBox box(f.messages);
    f.find.setSearchBox(&box);
    box.show();
    QTest::keyClick(&box, Qt::Key_Return); // empty: a beep only
    QCOMPARE(f.messages.beeps.size(), std::size_t(1));
    QVERIFY(f.find.searchHistory().texts().isEmpty());
    // The box only signals that a search is wanted; this connection carries it to the searcher.
    QObject::connect(&box, &SearchBox::searchRequested,
                     [&f](const QString &text) { f.find.searchFromBox(text); });
    bool left = false;
    QObject::connect(&box, &SearchBox::leaveRequested, [&left] { left = true; });
    QTest::keyClicks(box.lineEdit(), QStringLiteral("me^"));
    // Through the Find dialog the trailing caret would be dropped and "me" found. Here "me^" is
    // looked for literally and is nowhere in the text.
    QTest::keyClick(box.lineEdit(), Qt::Key_Return); // searched as typed: no escapes
    QCOMPARE(f.messages.texts(), QStringList{notFoundText});
    box.setEditText(QStringLiteral("me"));
    QTest::keyClick(&box, Qt::Key_Enter);
    QCOMPARE(f.selectionStart(), 5);
    // The text stays selected after a search, so typing replaces it.
    QCOMPARE(box.lineEdit()->selectedText(), QStringLiteral("me"));
    // Both searches are listed, the failed "me^" as well, with the newest first.
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.itemText(0), QStringLiteral("me"));
    QCOMPARE(f.find.lastFindText(), QStringLiteral("me"));
    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(left);
    QCOMPARE(box.width(), 150);
  }

  void toolbarButtonsAndSearchBoxPlace() {
    ScratchAppContext scratch;
    MainWindow frame(scratch.context);
    frame.show();
    EditBar *bar = frame.editBar();
    QList<int> numbers;
    // Each toolbar entry is turned into one number: 0 for a separator, -1 for the search box,
    // otherwise the command number. A button placed as a widget carries the number on its default
    // action, not on its toolbar entry. A missing property would also read as 0.
    for (QAction *entry : bar->actions()) {
      if (entry->isSeparator()) {
        numbers.append(0);
      } else if (QWidget *widget = bar->widgetForAction(entry); widget == bar->searchBox()) {
        numbers.append(-1);
      } else if (auto *button = qobject_cast<QToolButton *>(widget);
                 button && button->defaultAction()) {
        numbers.append(button->defaultAction()->property("commandNumber").toInt());
      } else {
        numbers.append(entry->property("commandNumber").toInt());
      }
    }
    const QList<int> expected{32796, 57603, 0,     57636, -1, 1004,  0,     57635, 57634,
                              57637, 0,     57607, 57609, 0,  32772, 32774, 32775, 32773,
                              32781, 0,     32785, 32779, 0,  32780, 32784, 0,     57664};
    // The list comparison fixes the order and the grouping, not just which commands are present.
    QCOMPARE(numbers, expected);
    QVERIFY(bar->searchBoxShown());
    QVERIFY(!bar->findButton()->isVisible());
    // A vertical bar swaps the search box for the find button. Events are processed before the
    // checks so that pending layout work is done.
    frame.addToolBar(Qt::LeftToolBarArea, bar); // docked vertically
    QApplication::processEvents();
    QVERIFY(!bar->searchBoxShown());
    QVERIFY(bar->findButton()->isVisible());
    QVERIFY(frame.action(CommandId::ViewToolbar)->isChecked());
    // The command toggles the bar, and its check mark has to follow the visibility.
    frame.runCommand(CommandId::ViewToolbar);
    QVERIFY(!bar->isVisible());
    QVERIFY(!frame.action(CommandId::ViewToolbar)->isChecked());
  }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(FindReplaceTest)
#include "find_replace_test.moc"
