// The main window: menu bars by the active window, keys that run only
// enabled commands, the status-bar prompt, the close rules, tiling and the
// Animate Delay dialog.
#include "resources/menu_popup.h"
#include "resources/string_table.h"
#include "run_state_walk.h"
#include "scratch_app_context.h"
#include "test_files.h"
#include "windows/animate_delay_dialog.h"
#include "windows/main_window.h"
#include "windows/watch_view.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QTest>

namespace {

// Gives each test a shown and active MainWindow over a scratch folder that holds a one-line table
// and a short input file. Commands for the debugger don't run anything: the handler appends their
// ids to debugCommands, and a test compares that vector with what a key should have sent. The
// run's state, the scripted message boxes and dialogs, and the settings are reached through the
// same object, so a test sets a state, acts on the frame and then reads what was recorded.
struct Fixture : ScratchAppContext {
  std::unique_ptr<MainWindow> frame;
  std::vector<CommandId> debugCommands;

  Fixture() {
    writeFile(QStringLiteral("table.vlt"), "'a' > 'b'\n");
    writeFile(QStringLiteral("input.txt"), "abc\n");
    state.tablePath = folder.filePath(QStringLiteral("table.vlt"));
    state.inputPath = folder.filePath(QStringLiteral("input.txt"));
    state.outputPath = folder.filePath(QStringLiteral("output.txt"));
    frame = std::make_unique<MainWindow>(context);
    // The handler captures this, so a Fixture has to stay at the address where it was built. Tests
    // make it as a local and reach it as f.
    frame->setDebugCommandHandler([this](CommandId id) { debugCommands.push_back(id); });
    frame->resize(900, 700);
    frame->show();
    // Keys reach window shortcuts only in the active window.
    QApplication::setActiveWindow(frame.get());
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
  }

  void writeFile(const QString &name, const QByteArray &bytes) {
    writeText(folder.filePath(name), bytes);
  }

  // Opens the four child windows and tiles them. tilePutsTheTableFirst checks the layout that this
  // tileWindows call leaves, and the key tests need the Table window, since they send their keys
  // to its view.
  void openAll() {
    frame->windowOpener().openWatchWindow();
    frame->windowOpener().openOutputWindow();
    frame->windowOpener().openInputWindow();
    frame->windowOpener().openTableWindow(state.tablePath);
    frame->tileWindows();
  }

  // Finds a top-level menu by its exact text, mnemonic included ("&File", not "File"), and lists
  // its items with "-" for a separator. The texts keep their "&" and the tab before the shortcut,
  // so they compare directly with menuText.
  QStringList menuTexts(const QString &title) const {
    for (QAction *menuAction : frame->menuBar()->actions()) {
      if (menuAction->text() == title) {
        QStringList texts;
        for (QAction *item : menuAction->menu()->actions()) {
          texts.append(item->isSeparator() ? QStringLiteral("-") : item->text());
        }
        return texts;
      }
    }
    // A title that the bar lacks gives an empty list rather than a failure. The row "none: no Edit
    // menu" relies on this: no list means that Undo isn't contained, which matches present ==
    // false.
    return {};
  }
};

QString menuText(CommandId id) { return QString::fromUtf8(commandInfo(id).menuText); }

} // namespace

// QTest keeps the values of a data row as metatypes, so the enums are declared here for addColumn
// and QFETCH to carry them.
Q_DECLARE_METATYPE(WindowKind)
Q_DECLARE_METATYPE(CommandId)
Q_DECLARE_METATYPE(RunState)

class MainWindowTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void menuBarFollowsTheActiveWindow_data() {
    QTest::addColumn<WindowKind>("active");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<CommandId>("command");
    QTest::addColumn<bool>("present");
    // Takes plain arguments so that each row fits on one line; the types streamed must match the
    // columns above in order, or QTest stops at the row.
    const auto row = [](const char *name, WindowKind kind, const char *menu, CommandId id,
                        bool present) {
      QTest::newRow(name) << kind << QString::fromLatin1(menu) << id << present;
    };
    row("table: Save", WindowKind::Table, "&File", CommandId::Save, true);
    row("table: Next Error", WindowKind::Table, "&View", CommandId::NextError, true);
    row("table: no Delete Watch", WindowKind::Table, "&Debug", CommandId::DeleteWatch, false);
    row("input: Save", WindowKind::Input, "&File", CommandId::Save, true);
    row("input: no Next Error", WindowKind::Input, "&View", CommandId::NextError, false);
    row("output: no Save", WindowKind::Output, "&File", CommandId::Save, false);
    row("output: Print", WindowKind::Output, "&File", CommandId::Print, true);
    row("watch: Delete Watch", WindowKind::Watch, "&Debug", CommandId::DeleteWatch, true);
    row("watch: Window menu", WindowKind::Watch, "&Window", CommandId::WindowWatch, true);
    row("none: no Save", WindowKind::None, "&File", CommandId::Save, false);
    row("none: no Edit menu", WindowKind::None, "&Edit", CommandId::Undo, false);
    row("none: Debug menu", WindowKind::None, "&Debug", CommandId::Go, true);
  }
  // With WindowKind::None no child is opened at all, so the frame shows the bar it has on its own.
  // Otherwise all four are open and one is made active. The menus are read straight after
  // setActiveSubWindow, with no event loop between, so the bar has to change within that call.
  void menuBarFollowsTheActiveWindow() {
    QFETCH(WindowKind, active);
    QFETCH(QString, menu);
    QFETCH(CommandId, command);
    QFETCH(bool, present);
    Fixture f;
    if (active != WindowKind::None) {
      f.openAll();
      f.frame->mdiArea()->setActiveSubWindow(f.frame->childWindow(active));
    }
    QCOMPARE(f.menuTexts(menu).contains(menuText(command)), present);
  }

  // Compares the first 18 entries of the Debug menu exactly, separators and shortcut texts
  // included. An item inserted among them fails the test; additions belong behind "&Delete Watch".
  void debugMenuKeepsItsOrder() {
    Fixture f;
    f.openAll();
    f.frame->mdiArea()->setActiveSubWindow(f.frame->childWindow(WindowKind::Watch));
    const QStringList expected{"&Go\tF5",
                               "&Restart\tShift+F5",
                               "&Break\tCtrl+Break",
                               "Abort &processing\tAlt+F5",
                               "-",
                               "Run to Cursor\tF7",
                               "Single St&ep\tF8",
                               "Single Step Match\tF10",
                               "&Animate\tCtrl+F8",
                               "Animate &Match\tCtrl+F10",
                               "Set Animate &Delay",
                               "-",
                               "Toggle &Breakpoint\tF9",
                               "Remo&ve Breakpoint\tF11",
                               "&Show Breakpoints...\tCtrl+B",
                               "-",
                               "&QuickWatch...\tShift+F9",
                               "&Delete Watch"};
    const QStringList texts = f.menuTexts(QStringLiteral("&Debug"));
    QCOMPARE(texts.mid(0, expected.size()), expected);
    // The commands added to the menu follow its own, each block after a
    // separator.
    const QStringList added{"-", "Step Bac&k\tShift+F8", "Breakpoint Co&ndition..."};
    // Joining with "|" turns "these entries stand next to each other in this order" into a
    // substring search, for example "-|Step Bac&k\tShift+F8|Breakpoint Co&ndition...". The three
    // added blocks may follow each other in any order, but each has to begin with its separator.
    QVERIFY2(texts.mid(expected.size()).join(u'|').contains(added.join(u'|')),
             qPrintable(texts.join(u'|')));
    const QStringList check{"-", "&Check Table\tCtrl+F7"};
    const QStringList hitCounts{"-", "Clear &Hit Counts"};
    QVERIFY2(texts.mid(expected.size()).join(u'|').contains(hitCounts.join(u'|')),
             qPrintable(texts.join(u'|')));
    QVERIFY2(texts.mid(expected.size()).join(u'|').contains(check.join(u'|')),
             qPrintable(texts.join(u'|')));
  }

  // An item added to a menu (command numbers 33000-33999) has a mnemonic
  // no other item of that menu uses, so that its letter reaches it at the
  // first press.
  void addedItemsHaveMnemonicsOfTheirOwn() {
    const auto mnemonic = [](CommandId id) {
      const QString text = QString::fromLatin1(commandInfo(id).menuText);
      const qsizetype amp = text.indexOf(u'&');
      // "Step Bac&k" gives 'k'. Lower case makes "&Go" and "Si&ng" style letters comparable
      // whatever their case, and a text with no "&", or with one as its last character, gives a
      // null QChar that the check below skips.
      return amp >= 0 && amp + 1 < text.size() ? text.at(amp + 1).toLower() : QChar();
    };
    const auto check = [&mnemonic](const QString &menu, const std::vector<MenuItem> &items) {
      for (const MenuItem &added : items) {
        // A separator gets number 0 before its command is looked up, so it falls outside
        // 33000-33999 and is passed over like the menu's own items.
        const int number = added.separator ? 0 : commandInfo(added.command).number;
        if (number < 33000 || number >= 34000 || mnemonic(added.command).isNull()) {
          continue;
        }
        // Each added item is compared with the whole menu, other added ones included, and skips
        // only entries with its own command. Two items that both lie outside the number range are
        // never compared with each other. A failing QVERIFY2 returns from this lambda only, so the
        // loops below go on to the next menu.
        for (const MenuItem &other : items) {
          QVERIFY2(other.separator || other.command == added.command ||
                       mnemonic(other.command) != mnemonic(added.command),
                   qPrintable(menu + QStringLiteral(": ") +
                              QLatin1String(commandInfo(added.command).menuText) +
                              QStringLiteral(" / ") +
                              QLatin1String(commandInfo(other.command).menuText)));
        }
      }
    };
    // Covers the bar of each kind of active window as well as the one without a child, since the
    // same added command can meet different neighbours in each. The number of the bar in the
    // failure text tells them apart.
    for (const MenuBarId bar : {MenuBarId::NoChild, MenuBarId::Table, MenuBarId::Input,
                                MenuBarId::Output, MenuBarId::Watch}) {
      for (const MenuPopup &menu : menuBarLayout(bar)) {
        check(QString::number(int(bar)) + u' ' + QLatin1String(menu.title), menu.items);
      }
    }
    check(QStringLiteral("table popup"), tablePopupItems());
    check(QStringLiteral("watch popup"), watchPopupItems());
  }

  // A key runs its command only while the command is enabled; the state is
  // computed again just before it runs.
  void keysRunOnlyEnabledCommands_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<RunState>("state");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<CommandId>("command");
    QTest::newRow("F5 idle") << int(Qt::Key_F5) << 0 << RunState::Idle << true << CommandId::Go;
    QTest::newRow("F5 while running")
        << int(Qt::Key_F5) << 0 << RunState::Running << false << CommandId::Go;
    QTest::newRow("F5 while stopped")
        << int(Qt::Key_F5) << 0 << RunState::Stopped << true << CommandId::Go;
    // Ctrl+Break arrives in Qt as Key_Pause with the Control modifier. The two rows form a pair:
    // the same key is refused when idle and runs while a run is going.
    QTest::newRow("Ctrl+Break idle") << int(Qt::Key_Pause) << int(Qt::ControlModifier)
                                     << RunState::Idle << false << CommandId::Break;
    QTest::newRow("Ctrl+Break while running") << int(Qt::Key_Pause) << int(Qt::ControlModifier)
                                              << RunState::Running << true << CommandId::Break;
    QTest::newRow("Shift+F5 idle") << int(Qt::Key_F5) << int(Qt::ShiftModifier) << RunState::Idle
                                   << false << CommandId::Restart;
    QTest::newRow("Alt+F5 running") << int(Qt::Key_F5) << int(Qt::AltModifier) << RunState::Running
                                    << true << CommandId::AbortProcessing;
    QTest::newRow("F10 idle") << int(Qt::Key_F10) << 0 << RunState::Idle << true
                              << CommandId::SingleStepMatch;
    // Check Table loads the table into the engine: never beside a run's.
    QTest::newRow("Ctrl+F7 idle") << int(Qt::Key_F7) << int(Qt::ControlModifier) << RunState::Idle
                                  << true << CommandId::CheckTable;
    QTest::newRow("Ctrl+F7 while stopped") << int(Qt::Key_F7) << int(Qt::ControlModifier)
                                           << RunState::Stopped << false << CommandId::CheckTable;
  }
  // Shift+F8 steps back only from the second stop of a run on, and not
  // while a Step Back is on its way.
  void stepBackKeyNeedsAnEarlierStop_data() {
    QTest::addColumn<RunState>("state");
    QTest::addColumn<int>("stopNumber");
    QTest::addColumn<bool>("runs");
    QTest::newRow("idle") << RunState::Idle << 0 << false;
    QTest::newRow("the first stop") << RunState::Stopped << 1 << false;
    QTest::newRow("the second stop") << RunState::Stopped << 2 << true;
    QTest::newRow("running after two stops") << RunState::Running << 2 << false;
    QTest::newRow("stepping back") << RunState::SteppingBack << 2 << false;
  }
  void stepBackKeyNeedsAnEarlierStop() {
    QFETCH(RunState, state);
    QFETCH(int, stopNumber);
    QFETCH(bool, runs);
    Fixture f;
    f.openAll();
    walkRunTo(f.run, state);
    // Set after walkRunTo, so that the row's number stands whatever the walk left there, and
    // before updateCommandStates, so that the pass sees both the state and the number. With
    // Stopped and 1 the key does nothing; with Stopped and 2 it sends StepBack.
    f.run.stopNumber = stopNumber;
    f.frame->updateCommandStates();
    QTest::keyClick(f.frame->childWindow(WindowKind::Table)->view(), Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(f.debugCommands == std::vector<CommandId>{CommandId::StepBack}, runs);
    walkRunTo(f.run, RunState::Idle);
  }

  void keysRunOnlyEnabledCommands() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(RunState, state);
    QFETCH(bool, runs);
    QFETCH(CommandId, command);
    Fixture f;
    f.openAll();
    walkRunTo(f.run, state);
    f.frame->updateCommandStates(); // the idle pass a run makes when it starts
    // The key goes to the table's view, where a user would type it, and has to reach the frame's
    // shortcut from there. The int columns are turned back into Qt's key and modifier types.
    QTest::keyClick(f.frame->childWindow(WindowKind::Table)->view(), Qt::Key(key),
                    Qt::KeyboardModifiers(modifiers));
    // True only if the handler got this command and no other, once. A key that ran its command
    // twice, or a second command beside it, counts as not having run it.
    const bool ran = f.debugCommands == std::vector<CommandId>{command};
    QCOMPARE(ran, runs);
    walkRunTo(f.run, RunState::Idle);
  }

  // The run started after the last idle pass: the action still looks
  // enabled, but the state computed just before the command refuses it.
  void staleEnabledStateDoesNotRunACommand() {
    Fixture f;
    f.openAll();
    // Proves the starting point: Go is enabled from the idle state. No updateCommandStates may be
    // added after walkRunTo below, because it would disable the action and the key would then be
    // stopped by Qt, not by the check that this test is about.
    QVERIFY(f.frame->action(CommandId::Go)->isEnabled());
    walkRunTo(f.run, RunState::Running);
    QTest::keyClick(f.frame->childWindow(WindowKind::Table)->view(), Qt::Key_F5);
    QVERIFY(f.debugCommands.empty());
    walkRunTo(f.run, RunState::Idle);
  }

  // Calls runCommand directly, so the refusal has to come from the command's own state check and
  // not from a disabled action. The second half runs the same command when idle and finds one file
  // request, which shows that the empty list before it was a refusal.
  void fileCommandsAreRefusedWhileRunning() {
    Fixture f;
    f.openAll();
    walkRunTo(f.run, RunState::Running);
    f.frame->runCommand(CommandId::SetOutputFile);
    QVERIFY(f.dialogs.fileRequests.empty());
    walkRunTo(f.run, RunState::Idle);
    f.frame->runCommand(CommandId::SetOutputFile);
    QCOMPARE(f.dialogs.fileRequests.size(), std::size_t(1));
  }

  void promptShowsWhileItemIsHighlighted() {
    Fixture f;
    QCOMPARE(f.frame->messageText(), QStringLiteral("Ready"));
    // showStatusText sends the frame the status tip event that highlighting the menu item would
    // send, so no menu has to be opened.
    f.frame->action(CommandId::Go)->showStatusText(f.frame.get());
    QCOMPARE(f.frame->messageText(), QStringLiteral("Starts or continues Vel Table processing"));
    // An empty status tip is what Qt sends when the highlight leaves an item; the pane then has to
    // drop the prompt.
    QStatusTipEvent leave{QString()};
    QCoreApplication::sendEvent(f.frame.get(), &leave);
    QCOMPARE(f.frame->messageText(), QStringLiteral("Ready"));
  }

  // Under a prompt lies the run's status, or "Ready" without a run; a
  // message stands until the next prompt.
  void promptGivesWayToTheRunsStatus_data() {
    QTest::addColumn<QString>("runStatus");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("afterPrompt");
    QTest::newRow("idle") << QString() << QString() << "Ready";
    QTest::newRow("at a break") << "Break at line 3" << QString() << "Break at line 3";
    QTest::newRow("running") << "Running, 48% of the input read" << QString()
                             << "Running, 48% of the input read";
    // The message differs from afterPrompt on purpose: a prompt replaces it for good, and what
    // comes back is the run's status below it, not the message.
    QTest::newRow("a message at a break") << "Break at line 3"
                                          << "End of error list reached."
                                          << "Break at line 3";
  }
  void promptGivesWayToTheRunsStatus() {
    QFETCH(QString, runStatus);
    QFETCH(QString, message);
    QFETCH(QString, afterPrompt);
    Fixture f;
    f.frame->setRunStatus(runStatus);
    // An empty status stands for "no run", and the pane then reads "Ready" instead of going blank.
    QCOMPARE(f.frame->messageText(), runStatus.isEmpty() ? QStringLiteral("Ready") : runStatus);
    if (!message.isEmpty()) {
      f.frame->setMessageText(message);
      QCOMPARE(f.frame->messageText(), message);
    }
    f.frame->action(CommandId::Go)->showStatusText(f.frame.get());
    QCOMPARE(f.frame->messageText(), QStringLiteral("Starts or continues Vel Table processing"));
    QStatusTipEvent leave{QString()};
    QCoreApplication::sendEvent(f.frame.get(), &leave);
    QCOMPARE(f.frame->messageText(), afterPrompt);
  }

  // A screen reader reads each pane's text, whatever it shows.
  void screenReadersReadThePanes() {
    Fixture f;
    f.openAll();
    f.frame->updateCommandStates();
    // Two messages in turn, so that an accessible name which is set once and not renewed with the
    // text fails on the second.
    for (const QString &message :
         {QStringLiteral("Break at line 12"), QStringLiteral("End of error list reached.")}) {
      f.frame->setMessageText(message);
      for (int pane : {0, 4}) {
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(f.frame->pane(pane));
        QVERIFY(reader != nullptr);
        QCOMPARE(reader->text(QAccessible::Name), f.frame->pane(pane)->text());
      }
      // The loop above only shows that name and text agree. This ties pane 0 to the message
      // itself, so that both being out of date together doesn't pass.
      QCOMPARE(QAccessible::queryAccessibleInterface(f.frame->pane(0))->text(QAccessible::Name),
               message);
    }
  }

  void childRefusesToCloseWhileRunning() {
    Fixture f;
    f.openAll();
    walkRunTo(f.run, RunState::Running);
    DocumentWindow *input = f.frame->childWindow(WindowKind::Input);
    // close() returns false when the window refuses. The rest checks that the refusal was told
    // once, in a box owned by the child and not the frame, and that the window is still there.
    QVERIFY(!input->close());
    QCOMPARE(f.messages.texts(), QStringList{"Debugger is running. Cannot close window."});
    QCOMPARE(f.messages.shown[0].caption, QStringLiteral("ZavEvuve"));
    QCOMPARE(f.messages.shown[0].icon, MessageIcon::None);
    QCOMPARE(f.messages.shown[0].owner, input);
    QVERIFY(f.frame->childWindow(WindowKind::Input) != nullptr);
    walkRunTo(f.run, RunState::Idle);
  }

  void mainWindowAsksBeforeEndingARun() {
    Fixture f;
    f.openAll();
    walkRunTo(f.run, RunState::Running);
    f.messages.answers = {MessageAnswer::No};
    QVERIFY(!f.frame->close());
    QCOMPARE(f.messages.shown.back().caption, QStringLiteral("Exit ZAVEVUVE"));
    QCOMPARE(f.messages.shown.back().text,
             QStringLiteral("This will stop the Vel table processing. Exit ZAVEVUVE?"));
    QCOMPARE(f.messages.shown.back().buttons, MessageButtons::YesNo);
    // Answering No must leave no trace: the window states are written only once the exit is
    // certain. The same key is filled after Yes below.
    QVERIFY(f.settings.readString("Settings", "ChildWindowsStates").isEmpty());
    f.messages.answers = {MessageAnswer::Yes};
    QVERIFY(f.frame->close());
    QVERIFY(!f.frame->debugRunning());
    // All four entries end in 1 although the program is on its way out, so the string has to show
    // the windows as they stood when the exit was asked for.
    QCOMPARE(f.settings.readString("Settings", "ChildWindowsStates"),
             QStringLiteral("in21,vlt21,out21,watch21"));
  }

  void closeWritesWhichWindowsWereOpen() {
    Fixture f;
    f.openAll();
    f.frame->childWindow(WindowKind::Input)->close();
    f.frame->childWindow(WindowKind::Watch)->close();
    f.frame->showNormal();
    QVERIFY(f.frame->close());
    // The Input and Watch windows were closed by hand, and their entries end in 0 where the two
    // open ones end in 1.
    QCOMPARE(f.settings.readString("Settings", "ChildWindowsStates"),
             QStringLiteral("in20,vlt21,out21,watch20"));
    // The default of 0 differs from the expected 1, so a missing key can't pass for a written one.
    QCOMPARE(f.settings.readInt("Settings", "ShowCmd", 0), 1);
    // The Input window was already closed when the frame closed, yet its position is in the
    // settings, so it can't depend on the window still being open at exit.
    QVERIFY(f.settings.contains("Settings", "InputWindowPos"));
    QVERIFY(f.settings.contains("Settings", "VltWindowPos"));
  }

  void unsavedTableIsOfferedForSaving() {
    Fixture f;
    f.openAll();
    DocumentWindow *table = f.frame->childWindow(WindowKind::Table);
    // insertPlainText writes at the cursor, which is at the start of the freshly opened table;
    // this is why the saved file is expected to begin with the new line.
    table->view()->insertPlainText(QStringLiteral("'c' > 'd'\n"));
    f.messages.answers = {MessageAnswer::Cancel};
    QVERIFY(!f.frame->close());
    QCOMPARE(f.messages.shown.back().buttons, MessageButtons::YesNoCancel);
    f.messages.answers = {MessageAnswer::Yes};
    QVERIFY(f.frame->close());
    QVERIFY(fileText(f.state.tablePath).startsWith("'c' > 'd'\n"));
  }

  // Compares positions only by their order, since sizes depend on the frame and the style. The
  // table is at the origin, the input to its right on the same row, the watch below it and the
  // output below and to the right.
  void tilePutsTheTableFirst() {
    Fixture f;
    f.openAll();
    const QRect table = f.frame->childWindow(WindowKind::Table)->geometry();
    const QRect input = f.frame->childWindow(WindowKind::Input)->geometry();
    const QRect watch = f.frame->childWindow(WindowKind::Watch)->geometry();
    const QRect output = f.frame->childWindow(WindowKind::Output)->geometry();
    QCOMPARE(table.topLeft(), QPoint(0, 0));
    QVERIFY(input.left() > table.left() && input.top() == table.top());
    QVERIFY(watch.top() > table.top() && watch.left() == table.left());
    QVERIFY(output.top() > table.top() && output.left() > table.left());
  }

  void windowCommandsOpenMissingWindows() {
    Fixture f;
    f.openAll();
    f.frame->childWindow(WindowKind::Watch)->close();
    // Asked straight after close, with no event loop between, so childWindow must stop reporting a
    // closed window at once and not when Qt gets to delete it. Otherwise WindowWatch would find
    // the old window and open no new one.
    QVERIFY(f.frame->childWindow(WindowKind::Watch) == nullptr);
    f.frame->runCommand(CommandId::WindowWatch);
    DocumentWindow *watch = f.frame->childWindow(WindowKind::Watch);
    QVERIFY(watch != nullptr);
    QVERIFY(watch->view()->toPlainText().contains(
        QStringLiteral("No active groups. Not currently running.")));
    QCOMPARE(f.frame->childWindow(WindowKind::Table)->geometry().topLeft(), QPoint(0, 0));
  }

  void animateDelayTakesOnlyNumbersInItsRange() {
    Fixture f;
    f.run.animateDelay = 40;
    QStringList refusedTexts;
    // The scripted port calls this in place of a user at the dialog. A lambda that returns int
    // can't use QCOMPARE, so a wrong step returns Rejected early; refusedTexts then stays empty
    // and the comparison after the command fails.
    f.dialogs.dialogs.push_back([&f, &refusedTexts](QDialog &dialog) {
      auto &delay = static_cast<AnimateDelayDialog &>(dialog);
      if (delay.delayField()->text() != QStringLiteral("40")) {
        return int(QDialog::Rejected);
      }
      // Covers a value below the range, the first one above it, the largest 32-bit unsigned
      // number, which would turn into -1 if it were read as signed, a form that isn't plain
      // digits, and no text at all. Each refusal has to leave the dialog open.
      for (const char *refused : {"-5", "60001", "4294967295", "1e3", ""}) {
        delay.delayField()->setText(QString::fromLatin1(refused));
        delay.accept();
        if (delay.result() == QDialog::Accepted) {
          return int(QDialog::Rejected);
        }
      }
      // Taken before the valid value is entered, so the list holds one message for each of the
      // five refused texts and nothing from the last accept.
      refusedTexts = f.messages.texts();
      // The upper bound itself is allowed: 60000 passes where 60001 was refused.
      delay.delayField()->setText(QStringLiteral("60000"));
      delay.accept();
      return delay.result();
    });
    f.frame->runCommand(CommandId::SetAnimateDelay);
    QCOMPARE(f.dialogs.dialogTitles, QStringList{"Animate Delay"});
    QCOMPARE(
        refusedTexts,
        QStringList(5, QStringLiteral("Enter a whole number of milliseconds from 0 to 60000.")));
    QCOMPARE(f.run.animateDelay, 60000u);
  }

  void captionNamesTheActiveDocument() {
    Fixture f;
    QCOMPARE(f.frame->windowTitle(), QStringLiteral("ZavEvuve"));
    f.openAll();
    f.frame->mdiArea()->setActiveSubWindow(f.frame->childWindow(WindowKind::Watch));
    f.frame->updateCommandStates();
    QCOMPARE(f.frame->windowTitle(), QStringLiteral("ZavEvuve - Watch"));
  }
};

// QTEST_MAIN creates a QApplication, which the windows need. The .moc include supplies the
// meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
