// The run controller over the real engine, with the windows replaced by a
// recorder: each case is a table, an input and the commands the user gives
// (one at each stop), with the stops, messages, status texts and output
// they must make.
#include "platform/engine_message_box.h"
#include "run_state_walk.h"
#include "scripted_dialog_port.h"
#include "scripted_message_port.h"
#include "session/breakpoint_condition.h"
#include "session/command_state.h"
#include "session/run_controller.h"
#include "session/run_windows.h"
#include "test_files.h"
#include "velora.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>

namespace {

class RecordingWindows : public RunWindows {
public:
  RunController *controller = nullptr;
  DebugRun *run = nullptr;
  QByteArray table;
  std::set<int> breakpoints;
  std::map<int, BreakpointCondition> conditions;
  int caretLine = 1;
  std::deque<CommandId> atStops;   // one command at each stop
  std::function<void(int)> atPump; // called with the number of the pump
  std::function<void()> atWait;    // in place of the next command, once
  // Called in each wait between animated steps, with the number of the wait.
  std::function<void(int)> atDelay;
  int delayWaits = 0;
  std::vector<int> stops;
  QStringList stopInputs; // the engine's input at each stop (the match and what follows)
  QStringList statusTexts;
  QStringList compileErrors;
  QStringList compileWarnings;
  std::vector<CommandStates> statesAtStops;
  int pumps = 0;
  bool tableReadOnly = false;
  int listings = 0;
  bool loadsHeld = false;
  bool loadsHeldAtEveryPump = true;

  bool tableWindowExists() const override { return true; }
  QByteArray tableText() const override { return table; }
  int tableCaretLine() const override { return caretLine; }
  bool isBreakpoint(int line) const override { return breakpoints.count(line) != 0; }
  const BreakpointCondition *breakpointCondition(int line) const override {
    const auto found = conditions.find(line);
    return found == conditions.end() ? nullptr : &found->second;
  }
  bool inputWindowOpen() const override { return false; }
  bool inputWindowEmpty() const override { return false; }
  void activateInputWindow() override {}
  bool prepareInputWindow() override { return true; }
  void setTableReadOnly(bool readOnly) override { tableReadOnly = readOnly; }
  void setInputReadOnly(bool) override {}
  void holdFileLoads(bool hold) override { loadsHeld = hold; }
  void showRunWindows() override {}
  void clearCompileErrors() override { compileErrors.clear(); }
  void addCompileError(const QString &message, int line, int column) override {
    compileErrors.append(QStringLiteral("%1:%2: %3").arg(line).arg(column).arg(message));
  }
  void addCompileWarning(const QString &message, int line, int column) override {
    compileWarnings.append(QStringLiteral("%1:%2: %3").arg(line).arg(column).arg(message));
  }
  void listCompileErrors() override { ++listings; }
  void showStopLine(int line) override {
    stops.push_back(line);
    char input[64] = {};
    VelQueryInput(run->tableHandle, input, sizeof input - 1);
    stopInputs.append(QString::fromLatin1(input));
  }
  void redrawMarginLine(int) override {}
  void refreshRunWindows() override {}
  void setStatusText(const QString &text) override {
    if (statusTexts.isEmpty() || statusTexts.last() != text) {
      statusTexts.append(text);
    }
  }
  void pumpEvents() override {
    ++pumps;
    loadsHeldAtEveryPump = loadsHeldAtEveryPump && loadsHeld;
    if (atPump) {
      atPump(pumps);
    }
  }
  void waitForEvents() override {
    CommandContext context;
    context.runState = run->state();
    context.stepMode = run->stepMode;
    context.stopInReplacement = run->stopInReplacement;
    context.stopNumber = run->stopNumber;
    statesAtStops.push_back(computeCommandStates(context));
    if (atWait) {
      std::function<void()> once = std::move(atWait);
      atWait = nullptr;
      once();
      return;
    }
    // A script that runs out aborts, so that no case can hang.
    const CommandId next = atStops.empty() ? CommandId::AbortProcessing : atStops.front();
    if (!atStops.empty()) {
      atStops.pop_front();
    }
    controller->command(next);
  }
  void waitForEventsUntil(QDeadlineTimer) override {
    ++delayWaits;
    // A wait that nothing ends would come back until its deadline: a
    // second one means the key of the first went unanswered.
    if (!atDelay || delayWaits > 1) {
      controller->command(CommandId::AbortProcessing);
      return;
    }
    atDelay(delayWaits);
  }
  void idle() override {}
  QString status() const { return statusTexts.isEmpty() ? QString() : statusTexts.last(); }
};

struct Fixture {
  QTemporaryDir folder;
  DebugRun run;
  AppState state;
  RecordingWindows windows;
  ScriptedMessagePort messages;
  RunController controller{run, state, windows, messages};

  Fixture(const QByteArray &table, const QByteArray &input) {
    windows.controller = &controller;
    windows.run = &run;
    windows.table = table;
    controller.setPumpInterval(0); // every callback pumps, so scripts act at once
    run.animateDelay = 0;          // animated steps follow each other at once
    state.inputPath = folder.filePath(QStringLiteral("input.txt"));
    state.outputPath = folder.filePath(QStringLiteral("output.txt"));
    writeText(state.inputPath, input);
  }
  QByteArray output() const { return fileText(state.outputPath); }
};

const QByteArray kTwoLineReplacement = "'a' > 'x'\n      'y'\n'b' > 'z'\n";
const QByteArray kBeginSection = "begin > store(s) 'q'\n        endstore\n'a' > 'x'\n";

// Line 4 matches each d; between them the store s grows and the switch
// loud goes on and off again.
const QByteArray kStoreAndSwitch = "'a' > append(s) 'a' endstore 'x'\n"
                                   "'b' > set(loud) 'y'\n"
                                   "'c' > clear(loud) 'z'\n"
                                   "'d' > 'w'\n";
const QByteArray kFiveDs = "dadbdadcd";

using C = CommandId;
using Stops = std::vector<int>;
using Commands = std::vector<CommandId>;
using Condition = BreakpointCondition;

} // namespace

Q_DECLARE_METATYPE(Stops)
Q_DECLARE_METATYPE(Commands)
Q_DECLARE_METATYPE(std::optional<BreakpointCondition>)

class RunControllerTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void stopsOfEachCommand_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Stops>("breakpoints");
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<Commands>("commands"); // the first starts the run
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("single step: match and each replacement line")
        << kTwoLineReplacement << QByteArray("ab") << Stops{} << 1
        << Commands{C::SingleStep, C::SingleStep, C::SingleStep, C::SingleStep} << Stops{1, 2, 3}
        << QByteArray("xyz");
    QTest::newRow("single step match: matches only")
        << kTwoLineReplacement << QByteArray("ab") << Stops{} << 1
        << Commands{C::SingleStepMatch, C::SingleStepMatch, C::SingleStepMatch} << Stops{1, 3}
        << QByteArray("xyz");
    QTest::newRow("single step: the begin section first")
        << kBeginSection << QByteArray("a") << Stops{} << 1
        << Commands{C::SingleStep, C::SingleStep, C::SingleStep, C::SingleStep} << Stops{1, 2, 3}
        << QByteArray("x");
    QTest::newRow("single step match: the first match first")
        << kBeginSection << QByteArray("a") << Stops{} << 1 << Commands{C::SingleStepMatch, C::Go}
        << Stops{3} << QByteArray("x");
    QTest::newRow("go: breakpoints only")
        << kTwoLineReplacement << QByteArray("abab") << Stops{3} << 1
        << Commands{C::Go, C::Go, C::Go} << Stops{3, 3} << QByteArray("xyzxyz");
    QTest::newRow("go: a breakpoint inside a replacement")
        << kTwoLineReplacement << QByteArray("ab") << Stops{2} << 1 << Commands{C::Go, C::Go}
        << Stops{2} << QByteArray("xyz");
    QTest::newRow("run to cursor: reached once")
        << kTwoLineReplacement << QByteArray("abab") << Stops{} << 3
        << Commands{C::RunToCursor, C::Go} << Stops{3} << QByteArray("xyzxyz");
    QTest::newRow("run to cursor, then a step")
        << kTwoLineReplacement << QByteArray("ab") << Stops{} << 2
        << Commands{C::RunToCursor, C::SingleStepMatch, C::Go} << Stops{2, 3} << QByteArray("xyz");
  }
  void stopsOfEachCommand() {
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, input);
    QFETCH(Stops, breakpoints);
    QFETCH(int, caretLine);
    QFETCH(Commands, commands);
    QFETCH(Stops, stops);
    QFETCH(QByteArray, output);
    Fixture f(table, input);
    f.windows.breakpoints = {breakpoints.begin(), breakpoints.end()};
    f.windows.caretLine = caretLine;
    f.windows.atStops = {commands.begin() + 1, commands.end()};
    f.controller.command(commands.front());
    QCOMPARE(f.windows.stops, stops);
    QCOMPARE(f.output(), output);
    QCOMPARE(f.messages.texts(),
             QStringList{"Velora Debugger completed successfully, output file is:  " +
                         f.state.outputPath});
    QVERIFY(!f.run.active());
    QVERIFY(!f.windows.tableReadOnly);
    QVERIFY(f.windows.statusTexts.contains(QStringLiteral("Break at line %1").arg(stops.front())));
    QCOMPARE(f.windows.statusTexts.last(), QString());
  }

  // A conditional breakpoint on the line of the d's stops at the d's where
  // the condition holds and at no other: at the d's, s holds "", "a",
  // "a", "aa", "aa" and loud is off, off, on, on, off.
  void conditionalBreakpointsStopWhereTheyHold_data() {
    QTest::addColumn<std::optional<BreakpointCondition>>("condition");
    QTest::addColumn<Stops>("ds"); // which of the five d's, from 1
    QTest::newRow("no condition") << std::optional<Condition>() << Stops{1, 2, 3, 4, 5};
    QTest::newRow("store equals") << std::optional(Condition::storeEquals("s", "a")) << Stops{2, 3};
    QTest::newRow("store contains")
        << std::optional(Condition::storeContains("s", "aa")) << Stops{4, 5};
    QTest::newRow("switch on") << std::optional(Condition::switchOn("loud")) << Stops{3, 4};
    QTest::newRow("switch off") << std::optional(Condition::switchOff("loud")) << Stops{1, 2, 5};
    QTest::newRow("after hits") << std::optional(Condition::afterHits(3)) << Stops{4, 5};
    QTest::newRow("a store the table lacks")
        << std::optional(Condition::storeContains("t", "")) << Stops{};
  }
  void conditionalBreakpointsStopWhereTheyHold() {
    QFETCH(std::optional<BreakpointCondition>, condition);
    QFETCH(Stops, ds);
    Fixture f(kStoreAndSwitch, kFiveDs);
    f.windows.breakpoints = {4};
    if (condition) {
      f.windows.conditions.insert_or_assign(4, *condition);
    }
    f.windows.atStops = std::deque<CommandId>(ds.size(), C::Go);
    f.controller.command(C::Go);
    QStringList expected;
    for (const int d : ds) {
      expected.append(QString::fromLatin1(kFiveDs.mid(kFiveDs.size() - (2 * (5 - d) + 1))));
    }
    QCOMPARE(f.windows.stopInputs, expected);
    QCOMPARE(f.output(), QByteArray("wxwywxwzw"));
  }

  // The hits count from the start of each run: a second run stops where
  // the first did.
  void hitsCountFromTheStartOfEachRun() {
    Fixture f(kStoreAndSwitch, kFiveDs);
    f.windows.breakpoints = {4};
    f.windows.conditions.insert_or_assign(4, Condition::afterHits(4));
    f.windows.atStops = {C::Go};
    f.controller.command(C::Go);
    f.windows.atStops = {C::Go};
    f.controller.command(C::Go);
    QCOMPARE(f.windows.stopInputs, (QStringList{"d", "d"}));
  }

  // Step Back stops at the stop before the current one, whatever command
  // led from one to the other, and the run goes on from there as it went
  // the first time; the hits of the breakpoints are counted again on the
  // way, so a condition on them holds where it held.
  void stepBackStopsAtTheStopBefore_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Stops>("breakpoints");
    QTest::addColumn<std::optional<BreakpointCondition>>("condition"); // on the first breakpoint
    QTest::addColumn<Commands>("commands");                            // the first starts the run
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<QStringList>("inputs"); // the engine's input at each stop
    QTest::newRow("steps, back twice, steps again")
        << kTwoLineReplacement << QByteArray("abab") << Stops{} << std::optional<Condition>()
        << Commands{C::SingleStep, C::SingleStep, C::SingleStep, C::StepBack,
                    C::StepBack,   C::SingleStep, C::SingleStep, C::Go}
        << Stops{1, 2, 3, 2, 1, 2, 3}
        << QStringList{"abab", "abab", "bab", "abab", "abab", "abab", "bab"};
    QTest::newRow("breakpoints reached with Go")
        << kTwoLineReplacement << QByteArray("abab") << Stops{3} << std::optional<Condition>()
        << Commands{C::Go, C::Go, C::StepBack, C::Go, C::Go} << Stops{3, 3, 3, 3}
        << QStringList{"bab", "b", "bab", "b"};
    QTest::newRow("a condition on the hits")
        << kTwoLineReplacement << QByteArray("ababab") << Stops{3}
        << std::optional(Condition::afterHits(1))
        << Commands{C::Go, C::Go, C::StepBack, C::Go, C::Go} << Stops{3, 3, 3, 3}
        << QStringList{"bab", "b", "bab", "b"};
    QTest::newRow("from a breakpoint reached while animating")
        << kTwoLineReplacement << QByteArray("abab") << Stops{3} << std::optional<Condition>()
        << Commands{C::Animate, C::AnimateMatch, C::StepBack, C::Go, C::Go}
        << Stops{1, 2, 3, 1, 3, 3, 3} << QStringList{"abab", "abab", "bab", "ab", "b", "bab", "b"};
    QTest::newRow("a stop of Break in a loop")
        << QByteArray("'a' > 'x'\n'b' > begin repeat end\n") << QByteArray("ab") << Stops{1}
        << std::optional<Condition>() << Commands{C::Go, C::Break, C::StepBack, C::AbortProcessing}
        << Stops{1, 2, 1} << QStringList{"ab", "b", "ab"};
  }
  void stepBackStopsAtTheStopBefore() {
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, input);
    QFETCH(Stops, breakpoints);
    QFETCH(std::optional<BreakpointCondition>, condition);
    QFETCH(Commands, commands);
    QFETCH(Stops, stops);
    QFETCH(QStringList, inputs);
    Fixture f(table, input);
    f.windows.breakpoints = {breakpoints.begin(), breakpoints.end()};
    if (condition) {
      f.windows.conditions.insert_or_assign(breakpoints.front(), *condition);
    }
    // Break reaches a loop through its progress callback, at the next pump.
    f.windows.atStops = {commands.begin() + 1, commands.end()};
    if (f.windows.atStops.front() == C::Break) {
      f.windows.atStops.pop_front();
      f.windows.atWait = [&f] {
        f.controller.command(C::Go);
        f.windows.atPump = [&f](int) {
          f.controller.command(C::Break);
          f.windows.atPump = nullptr;
        };
      };
    }
    f.controller.command(commands.front());
    QCOMPARE(f.windows.stops, stops);
    QCOMPARE(f.windows.stopInputs, inputs);
    // Step Back is there from the second stop of a run on.
    QVERIFY(!f.windows.statesAtStops.front()[commandIndex(C::StepBack)].enabled);
    QVERIFY(f.windows.statesAtStops.at(1)[commandIndex(C::StepBack)].enabled);
    if (commands.back() == C::Go) {
      QCOMPARE(f.output(), QByteArray("xyz").repeated(input.size() / 2));
      QCOMPARE(f.messages.texts().size(), 1); // the completion message alone
    }
  }

  // An input changed on disk since the run began: found by its size and
  // time before Step Back runs again (the run stays at its stop), or by
  // what the run reads again when it keeps both (the run ends).
  void stepBackSaysWhenTheInputChanged_data() {
    QTest::addColumn<bool>("keepSizeAndTime");
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<QString>("message");
    QTest::newRow("another size") << false << Stops{1, 3}
                                  << "The input file has changed since the run began, so Step "
                                     "Back cannot show the earlier stop:\n%1";
    QTest::newRow("the same size and time")
        << true << Stops{1, 3}
        << "The input file changed since the run began, so Step Back cannot show the earlier "
           "stop; the run has ended:\n%1";
  }
  void stepBackSaysWhenTheInputChanged() {
    QFETCH(bool, keepSizeAndTime);
    QFETCH(Stops, stops);
    QFETCH(QString, message);
    Fixture f(kTwoLineReplacement, "ab");
    // At the first stop the whole input has been read; it is changed then.
    f.windows.atWait = [&f, keepSizeAndTime] {
      struct stat before {};
      const QByteArray path = QFile::encodeName(f.state.inputPath);
      QCOMPARE(stat(path.constData(), &before), 0);
      writeText(f.state.inputPath, keepSizeAndTime ? "ba" : "abb");
      if (keepSizeAndTime) {
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(utimensat(AT_FDCWD, path.constData(), times, 0), 0);
      }
      f.controller.command(C::SingleStepMatch);
    };
    f.windows.atStops = {C::StepBack, C::Go};
    f.controller.command(C::SingleStepMatch);
    QCOMPARE(f.windows.stops, stops);
    QCOMPARE(f.messages.texts().front(), message.arg(f.state.inputPath));
    if (keepSizeAndTime) {
      QCOMPARE(f.messages.texts().size(), 1); // no completion: the run ended
      QVERIFY(f.run.runFailed);
    } else {
      // The run stayed at its stop and went on to its end with Go.
      QCOMPARE(f.output(), QByteArray("xyz"));
      QCOMPARE(f.messages.texts().size(), 2);
    }
    QVERIFY(!f.run.active());
  }

  // The engine's boxes on the way to the earlier stop were answered the
  // first time; Step Back does not ask them again, and those after the stop
  // are shown again as the run goes on.
  void stepBackDoesNotShowTheEngineBoxesAgain() {
    Fixture f("'a' > out(never) 'x'\n'b' > 'z'\n", "abab");
    routeEngineMessageBoxes(&f.messages);
    f.windows.atStops = {C::SingleStep, C::StepBack, C::Go};
    f.controller.command(C::SingleStep);
    routeEngineMessageBoxes(nullptr);
    QCOMPARE(f.windows.stops, (Stops{1, 2, 1}));
    const QStringList texts = f.messages.texts();
    QCOMPARE(texts.size(), 2); // the table's warning at its first load, then the completion
    QVERIFY2(texts.front().contains(QStringLiteral("never stored into")),
             qPrintable(texts.front()));
    QCOMPARE(f.output(), QByteArray("xzxz"));
  }

  // A Run to Cursor target never reached stays for the next Go; a step
  // clears it.
  void runToCursorTargetOutlivesARun() {
    Fixture f(kTwoLineReplacement, "ab");
    f.windows.caretLine = 9;
    f.controller.command(C::RunToCursor);
    QVERIFY(f.windows.stops.empty());
    QCOMPARE(f.run.runToLine, 9);
    f.windows.caretLine = 1;
    // Set by hand to a line that will be reached, to show that a plain Go obeys a target left by
    // an earlier run.
    f.run.runToLine = 3;
    f.windows.atStops = {C::Go};
    f.controller.command(C::Go);
    QCOMPARE(f.windows.stops, Stops{3});
    f.run.runToLine = 3;
    // The script is empty by now, so the first stop aborts this run. The target is already gone,
    // with -1 meaning none.
    f.controller.command(C::SingleStepMatch);
    QCOMPARE(f.run.runToLine, -1);
  }

  void abortEndsTheRunWithItsMessage_data() {
    QTest::addColumn<bool>("whileStopped");
    QTest::newRow("while stopped") << true;
    QTest::newRow("while running") << false;
  }
  void abortEndsTheRunWithItsMessage() {
    QFETCH(bool, whileStopped);
    Fixture f(kTwoLineReplacement, QByteArray(5000, 'a'));
    QString statusAtMessage = QStringLiteral("none");
    f.messages.onShow = [&f, &statusAtMessage](const MessageRequest &) {
      statusAtMessage = f.windows.status();
    };
    if (whileStopped) {
      f.windows.atStops = {C::AbortProcessing};
      f.controller.command(C::SingleStep);
      QCOMPARE(f.windows.stops, Stops{1});
    } else {
      f.windows.atPump = [&f](int) { f.controller.command(C::AbortProcessing); };
      f.controller.command(C::Go);
      QVERIFY(f.windows.stops.empty());
    }
    QCOMPARE(f.messages.texts(), QStringList{"Vel operation aborted, terminating!"});
    QCOMPARE(f.messages.shown[0].icon, MessageIcon::Error);
    QCOMPARE(statusAtMessage, QString()); // no progress of the run it ended
    QVERIFY(!f.run.active() && f.run.runFailed && f.run.tableHandle == nullptr);
  }

  void breakWhileRunningStopsAtTheNextMatch() {
    Fixture f("'a' > 'x'\n'b' > 'y'\n", QByteArray(3000, 'a') + "b");
    f.windows.atPump = [&f](int pump) {
      // Pumping goes on after the break, so without this condition the run would be broken into
      // again and again.
      if (pump == 1) {
        f.controller.command(C::Break);
      }
    };
    f.windows.atStops = {C::Go};
    f.controller.command(C::Go);
    QCOMPARE(f.windows.stops, Stops{1});
    QCOMPARE(f.output(), QByteArray(3000, 'x') + "y");
  }

  // A table that loops inside one table line calls no match or line
  // callback again; Break still reaches it and Abort ends it.
  void loopingTableCanBeBrokenIntoAndAborted() {
    // The loop has no way out, so the run can end only by the Abort given at the stop.
    Fixture f("'a' > begin repeat end\n", "a");
    f.windows.atPump = [&f](int pump) {
      // One "a" starts the loop, and waiting for the third pump puts the Break inside it.
      if (pump == 3) {
        f.controller.command(C::Break);
      }
    };
    f.windows.atStops = {C::AbortProcessing};
    f.controller.command(C::Go);
    QCOMPARE(f.windows.stops, Stops{1});
    QCOMPARE(f.messages.texts(), QStringList{"Vel operation aborted, terminating!"});
  }

  void restartStartsOverAndAppendsWhenAsked_data() {
    QTest::addColumn<bool>("append");
    QTest::newRow("overwrite") << false;
    QTest::newRow("append") << true;
  }
  void restartStartsOverAndAppendsWhenAsked() {
    QFETCH(bool, append);
    // Enough input before the breakpoint that some output has reached the
    // file when the first attempt is stopped.
    const QByteArray input = QByteArray(25000, 'a') + "b" + QByteArray(10, 'a');
    Fixture f("'a' > 'x'\n'b' > 'y'\n", input);
    f.run.appendOutput = append;
    f.windows.breakpoints = {2};
    f.windows.atStops = {C::Restart, C::Go, C::Go};
    f.controller.command(C::Go);
    QCOMPARE(f.windows.stops, (Stops{2, 1, 2}));
    const QByteArray full = QByteArray(25000, 'x') + "y" + QByteArray(10, 'x');
    const QByteArray written = f.output();
    // A complete second run writes 25000 + 1 + 10 = 25011 bytes. They must end the file in both
    // cases.
    QVERIFY(written.endsWith(full));
    // When appending, what the first attempt had already written stays in front, so the file is
    // longer. When overwriting, the size is exactly that of one run.
    QCOMPARE(written.size() > full.size(), append);
    QCOMPARE(f.messages.texts().size(), 1); // the completion message alone
  }

  // A run counts the matches and reached lines its callbacks report; a
  // restart counts from nothing again, and only a run that used up its
  // input marks the change that never matched.
  void countsTheHitsOfARun_data() {
    QTest::addColumn<Commands>("atStops");
    QTest::addColumn<bool>("finished");
    QTest::newRow("to the end") << Commands{C::Go, C::Go} << true;
    QTest::newRow("restarted") << Commands{C::Restart, C::Go, C::Go} << true;
    QTest::newRow("aborted") << Commands{C::AbortProcessing} << false;
  }
  void countsTheHitsOfARun() {
    QFETCH(Commands, atStops);
    QFETCH(bool, finished);
    Fixture f(kTwoLineReplacement + "'q' > 'Q'\n", "aab");
    f.windows.breakpoints = {3};
    f.windows.atStops = {atStops.begin(), atStops.end()};
    f.controller.command(C::Go);
    QCOMPARE(f.run.hitCounts.matches(1), std::uint64_t(2));
    QCOMPARE(f.run.hitCounts.reaches(2), std::uint64_t(2));
    QCOMPARE(f.run.hitCounts.matches(3), std::uint64_t(1));
    QCOMPARE(f.run.hitCounts.finished(), finished);
    QCOMPARE(f.run.hitCounts.neverMatched(4), finished);
    QVERIFY(!f.run.hitCounts.neverMatched(3));
  }

  // Step Back's pass counts from the start again: aborted at the stop it
  // stepped back to, the counts are those of that stop.
  void stepBackCountsItsPassAgain() {
    Fixture f(kTwoLineReplacement, "aab");
    f.windows.breakpoints = {1};
    f.windows.atStops = {C::Go, C::StepBack, C::AbortProcessing};
    f.controller.command(C::Go);
    QCOMPARE(f.windows.stops, (Stops{1, 1, 1}));
    QCOMPARE(f.run.hitCounts.matches(1), std::uint64_t(1));
    QCOMPARE(f.run.hitCounts.reaches(2), std::uint64_t(0));
  }

  void animateWaitsOnlyAtBreakpoints() {
    Fixture f(kTwoLineReplacement, "abab");
    f.windows.breakpoints = {3};
    f.windows.atStops = {C::AnimateMatch, C::AnimateMatch};
    f.controller.command(C::Animate);
    QCOMPARE(f.windows.stops, (Stops{1, 2, 3, 1, 3}));
    QCOMPARE(f.output(), QByteArray("xyzxyz"));
    // A breakpoint reached while animating is a stop like any other: the
    // run can go on in any way from there, but not be broken into.
    const CommandStates &atBreakpoint = f.windows.statesAtStops.front();
    for (CommandId id : {C::Go, C::SingleStep, C::SingleStepMatch, C::RunToCursor, C::Restart,
                         C::Animate, C::AnimateMatch, C::AbortProcessing}) {
      QVERIFY2(atBreakpoint[commandIndex(id)].enabled, commandInfo(id).name);
    }
    QVERIFY(!atBreakpoint[commandIndex(C::Break)].enabled);
  }

  // Go or a step at a breakpoint reached while animating ends the
  // animation.
  void goOnFromAnAnimatedBreakpoint_data() {
    QTest::addColumn<Commands>("commands");
    QTest::addColumn<Stops>("stops");
    QTest::newRow("go") << Commands{C::Go, C::Go} << Stops{1, 2, 3, 3};
    QTest::newRow("single step") << Commands{C::SingleStep, C::Go, C::Go} << Stops{1, 2, 3, 1, 3};
    QTest::newRow("single step match")
        << Commands{C::SingleStepMatch, C::Go, C::Go} << Stops{1, 2, 3, 1, 3};
  }
  void goOnFromAnAnimatedBreakpoint() {
    QFETCH(Commands, commands);
    QFETCH(Stops, stops);
    Fixture f(kTwoLineReplacement, "abab");
    f.windows.breakpoints = {3};
    f.windows.atStops = {commands.begin(), commands.end()};
    f.controller.command(C::Animate);
    QCOMPARE(f.windows.stops, stops);
    QCOMPARE(f.output(), QByteArray("xyzxyz"));
    QCOMPARE(f.messages.texts().size(), 1); // the completion message
  }

  // The pause between animated steps answers a key at once: Break stops
  // the run at the line it shows, Abort ends it, closing the program ends
  // it quietly. Each waits a minute unless the key is answered.
  void animateDelayAnswersKeys_data() {
    QTest::addColumn<int>("key"); // 0 Break, 1 Abort, 2 quit
    QTest::addColumn<Stops>("stops");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("break") << 0 << Stops{1}
                           << QStringList{"Velora Debugger completed "
                                          "successfully, output file is:  "};
    QTest::newRow("abort") << 1 << Stops{1} << QStringList{"Vel operation aborted, terminating!"};
    QTest::newRow("quit") << 2 << Stops{1} << QStringList{};
  }
  void animateDelayAnswersKeys() {
    QFETCH(int, key);
    QFETCH(Stops, stops);
    QFETCH(QStringList, messages);
    Fixture f("'a' > 'x'\n", QByteArray(100000, 'a'));
    f.run.animateDelay = 60000;
    f.windows.atDelay = [&f, key](int) {
      if (key == 0) {
        f.controller.command(C::Break);
      } else if (key == 1) {
        f.controller.command(C::AbortProcessing);
      } else {
        f.controller.requestQuit();
      }
    };
    f.windows.atStops = {C::Go};
    QElapsedTimer clock;
    clock.start();
    f.controller.command(C::Animate);
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(f.windows.delayWaits, 1);
    QCOMPARE(f.windows.stops, stops);
    QStringList texts = f.messages.texts();
    if (key == 0) {
      QCOMPARE(f.windows.statusTexts.count(QStringLiteral("Break at line 1")), 1);
      QCOMPARE(f.output(), QByteArray(100000, 'x')); // Go ran on to the end
      texts[0] = texts[0].left(messages[0].size());
    }
    QCOMPARE(texts, messages);
  }

  void lineEndsAndBinaryTables_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("CR LF input gives CR LF output")
        << QByteArray("'a' > 'x'\n") << QByteArray("ab\r\nca\r\n") << QByteArray("xb\r\ncx\r\n");
    QTest::newRow("LF input gives LF output")
        << QByteArray("'a' > 'x'\n") << QByteArray("ab\nca\n") << QByteArray("xb\ncx\n");
    // The input has a carriage return without a line feed after "c", which has to come through
    // unchanged.
    QTest::newRow("a binary table keeps every byte")
        << QByteArray("begin > binary\n'a' > 'x'\n") << QByteArray("ab\r\nc\ra\r\n")
        << QByteArray("xb\r\nc\rx\r\n");
  }
  void lineEndsAndBinaryTables() {
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    Fixture f(table, input);
    f.controller.command(C::Go);
    QCOMPARE(f.output(), output);
  }

  void emptyInputIsReadAtTheFirstRead() {
    Fixture f("'a' > 'x'\n", "");
    f.controller.command(C::Go);
    QVERIFY(f.windows.statusTexts.contains(QStringLiteral("Running, all of the input read")));
    QCOMPARE(f.messages.texts().size(), 1);
  }

  void progressIsAWholePercentage() {
    Fixture f("'a' > 'x'\n'b' > 'y'\n", QByteArray(4096, 'a') + "b");
    f.windows.breakpoints = {2};
    f.windows.atStops = {C::Go};
    f.controller.command(C::Go);
    QVERIFY(f.windows.statusTexts.contains(QStringLiteral("Running, 24% of the input read")));
    QVERIFY(f.windows.statusTexts.contains(QStringLiteral("Running, all of the input read")));
  }

  // While the table still works the status says so: the input may be read
  // to its end long before the run is done.
  void progressNeverClaimsCompletion_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("status");
    QTest::newRow("a loop after the input was read")
        << QByteArray("'a' > begin repeat end\n") << QByteArray("a") << int(C::Go)
        << "Running, all of the input read";
    QTest::newRow("a loop in the first part of the input")
        << QByteArray("'a' > begin repeat end\n") << QByteArray(5120, 'a') << int(C::Go)
        << "Running, 20% of the input read";
    QTest::newRow("animating a small file") << QByteArray("'a' > 'x'\n") << QByteArray("aaaaaa")
                                            << int(C::Animate) << "Running, all of the input read";
  }
  void progressNeverClaimsCompletion() {
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, input);
    QFETCH(int, command);
    QFETCH(QString, status);
    Fixture f(table, input);
    QString seen;
    f.windows.atPump = [&f, &seen](int pump) {
      if (pump == 4) {
        seen = f.windows.status();
        f.controller.command(C::AbortProcessing);
      }
    };
    f.controller.command(CommandId(command));
    QCOMPARE(seen, status);
  }

  // The windows take no more of a big file while the run goes on, and
  // take it again however the run ends.
  void fileLoadsWaitWhileARunGoesOn_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<Commands>("atStops");
    QTest::addColumn<int>("start");
    QTest::newRow("completed") << kTwoLineReplacement << Commands{} << int(C::Go);
    QTest::newRow("aborted at a stop")
        << kTwoLineReplacement << Commands{C::AbortProcessing} << int(C::SingleStep);
    QTest::newRow("restarted, then completed")
        << kTwoLineReplacement << Commands{C::Restart, C::Go} << int(C::SingleStep);
    QTest::newRow("not compiled") << QByteArray("nosuchkeyword > 'y'\n") << Commands{}
                                  << int(C::Go);
  }
  void fileLoadsWaitWhileARunGoesOn() {
    QFETCH(QByteArray, table);
    QFETCH(Commands, atStops);
    QFETCH(int, start);
    Fixture f(table, QByteArray(3000, 'a'));
    f.windows.atStops = {atStops.begin(), atStops.end()};
    f.controller.command(CommandId(start));
    QVERIFY(f.windows.loadsHeldAtEveryPump);
    QVERIFY(!f.windows.loadsHeld);
  }

  void compileErrorsAreListedAndTheTableIsEditableAgain() {
    Fixture f("'a' > 'x'\nnosuchkeyword > 'y'\n", "a");
    f.controller.command(C::Go);
    QCOMPARE(f.windows.compileErrors.size(), 1);
    QVERIFY(f.windows.compileErrors[0].startsWith(QStringLiteral("2:")));
    QCOMPARE(f.windows.listings, 1);
    QVERIFY(f.messages.shown.empty());
    QVERIFY(!f.windows.tableReadOnly);
    QVERIFY(!f.run.active());
  }

  void missingFilesAreReported_data() {
    QTest::addColumn<bool>("noInputPath");
    QTest::addColumn<bool>("noOutputPath");
    QTest::addColumn<QString>("message");
    QTest::newRow("no input") << true << false << "No input file specified";
    QTest::newRow("no output") << false << true << "No output file specified";
  }
  void missingFilesAreReported() {
    QFETCH(bool, noInputPath);
    QFETCH(bool, noOutputPath);
    QFETCH(QString, message);
    Fixture f("'a' > 'x'\n", "a");
    if (noInputPath) {
      f.state.inputPath.clear();
    }
    if (noOutputPath) {
      f.state.outputPath.clear();
    }
    f.controller.command(C::Go);
    QCOMPARE(f.messages.texts(), QStringList{message});
    QCOMPARE(f.messages.beeps.size(), std::size_t(1));
    QVERIFY(f.run.tableHandle == nullptr && !f.run.active());
  }

  // Each file failure names the file and the system's reason.
  void fileFailuresSayWhy_data() {
    QTest::addColumn<QString>("input"); // a name in the folder, or empty for the usual
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message"); // %1 is the folder
    QTest::newRow("input missing")
        << "missing.txt" << QString()
        << "Vel input file read open FAILED - terminating!\n%1/missing.txt\n"
           "No such file or directory";
    QTest::newRow("input a folder")
        << "." << QString()
        << "Vel input file read open FAILED - terminating!\n%1/.\nIs a directory";
    QTest::newRow("output in a missing folder")
        << QString() << "none/output.txt"
        << "Vel output file read open FAILED - terminating!\n%1/none/output.txt\n"
           "No such file or directory";
    QTest::newRow("output a folder")
        << QString() << "."
        << "Vel output file read open FAILED - terminating!\n%1/.\nIs a directory";
  }
  void fileFailuresSayWhy() {
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, message);
    Fixture f("'a' > 'x'\n", "a");
    if (!input.isEmpty()) {
      f.state.inputPath = f.folder.filePath(input);
    }
    if (!output.isEmpty()) {
      f.state.outputPath = f.folder.filePath(output);
    }
    f.controller.command(C::Go);
    QCOMPARE(f.messages.texts(), QStringList{message.arg(f.folder.path())});
  }

  // A full disk: the write fails when the output is flushed.
  void fullDiskSaysWhy() {
    if (!QFile::exists(QStringLiteral("/dev/full"))) {
      QSKIP("no /dev/full here");
    }
    Fixture f("'a' > 'x'\n", QByteArray(100000, 'a'));
    f.state.outputPath = QStringLiteral("/dev/full");
    f.controller.command(C::Go);
    QCOMPARE(f.messages.texts(), QStringList{"Vel output file write FAILED - terminating!\n"
                                             "/dev/full\nNo space left on device"});
  }

  void quittingEndsTheRunWithoutAMessage_data() {
    QTest::addColumn<bool>("whileStopped");
    QTest::newRow("while stopped") << true;
    QTest::newRow("while running") << false;
  }
  void quittingEndsTheRunWithoutAMessage() {
    QFETCH(bool, whileStopped);
    Fixture f(kTwoLineReplacement, QByteArray(3000, 'a'));
    f.run.stepMode = whileStopped ? StepMode::Step : StepMode::None;
    // The user closes the main window and answers Yes.
    const auto quit = [&f] { f.controller.requestQuit(); };
    if (whileStopped) {
      f.windows.atWait = quit;
    } else {
      f.windows.atPump = [&quit](int pump) {
        if (pump == 2) {
          quit();
        }
      };
    }
    QVERIFY(!f.controller.runTable());
    QVERIFY(f.messages.shown.empty());
    QVERIFY(!f.run.active() && f.run.requests.quit && f.run.tableHandle == nullptr);
    QCOMPARE(f.windows.stops.size(), std::size_t(whileStopped ? 1 : 0));
  }

  void noCompletionMessageWithN() {
    Fixture f("'a' > 'x'\n", "a");
    f.state.noCompletionMessage = true;
    f.controller.command(C::Go);
    QVERIFY(f.messages.shown.empty());
    // Leaving out the message must not cut the run short, so the output is checked as well.
    QCOMPARE(f.output(), QByteArray("x"));
  }

  // Every Debug command in every state of the run, against the table of
  // the state it leaves. From Idle a command starts a run, which is over
  // when the command returns; while the run loads or ends, no command
  // reaches it.
  void eachCommandInEachState_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("after");
    using S = RunState;
    struct Row {
      CommandId command;
      std::array<RunState, kAllRunStates.size()> after; // in the order of kAllRunStates
    };
    const Row rows[] = {
        {C::Go, {S::Idle, S::Loading, S::Running, S::Running, S::Ending, S::SteppingBack}},
        {C::Restart, {S::Idle, S::Loading, S::Running, S::Running, S::Ending, S::SteppingBack}},
        {C::Break, {S::Idle, S::Loading, S::Running, S::Stopped, S::Ending, S::SteppingBack}},
        {C::AbortProcessing,
         {S::Idle, S::Loading, S::Running, S::Running, S::Ending, S::SteppingBack}},
        {C::RunToCursor, {S::Idle, S::Loading, S::Running, S::Running, S::Ending, S::SteppingBack}},
        {C::PopupStepToCursor,
         {S::Idle, S::Loading, S::Running, S::Running, S::Ending, S::SteppingBack}},
        {C::SingleStep, {S::Idle, S::Loading, S::Running, S::Running, S::Ending, S::SteppingBack}},
        {C::SingleStepMatch,
         {S::Idle, S::Loading, S::Running, S::Running, S::Ending, S::SteppingBack}},
        {C::Animate, {S::Idle, S::Loading, S::Running, S::Running, S::Ending, S::SteppingBack}},
        {C::AnimateMatch,
         {S::Idle, S::Loading, S::Running, S::Running, S::Ending, S::SteppingBack}},
        {C::StepBack, {S::Idle, S::Loading, S::Running, S::Stopped, S::Ending, S::SteppingBack}},
    };
    for (const Row &row : rows) {
      for (std::size_t i = 0; i < kAllRunStates.size(); ++i) {
        const QByteArray name = QByteArray("command ") + QByteArray::number(int(row.command)) +
                                " when " + runStateName(kAllRunStates[i]);
        QTest::newRow(name.constData())
            << int(kAllRunStates[i]) << int(row.command) << int(row.after[i]);
      }
    }
  }
  void eachCommandInEachState() {
    QFETCH(int, from);
    QFETCH(int, command);
    QFETCH(int, after);
    Fixture f(kTwoLineReplacement, "ab");
    walkRunTo(f.run, RunState(from));
    f.controller.command(CommandId(command));
    QCOMPARE(runStateName(f.run.state()), runStateName(RunState(after)));
    QVERIFY(isAllowedTransition(RunState(from), f.run.state()));
    walkRunTo(f.run, RunState::Idle);
  }

  // While a Step Back goes to its stop, only Abort of the Debug commands
  // is enabled, and the files stay closed to the commands as in a run.
  void onlyAbortWhileSteppingBack() {
    CommandContext context;
    context.runState = RunState::SteppingBack;
    context.stopNumber = 3;
    context.tableWindowOpen = true;
    const CommandStates states = computeCommandStates(context);
    for (CommandId id :
         {C::Go, C::Restart, C::Break, C::RunToCursor, C::PopupStepToCursor, C::SingleStep,
          C::SingleStepMatch, C::Animate, C::AnimateMatch, C::StepBack, C::NewVelTable,
          C::OpenVelTable, C::SetInputFile, C::SetOutputFile}) {
      QVERIFY2(!states[commandIndex(id)].enabled, commandInfo(id).name);
    }
    QVERIFY(states[commandIndex(C::AbortProcessing)].enabled);
  }

  // The requests a command leaves for the run's next callback.
  void restartAndAbortLeaveTheirRequests() {
    Fixture f(kTwoLineReplacement, "ab");
    walkRunTo(f.run, RunState::Stopped);
    f.controller.command(C::Restart);
    QVERIFY(f.run.requests.restart && f.run.requests.abort && !f.run.requests.quit);
    QVERIFY(f.run.stepMode == StepMode::Step);
    walkRunTo(f.run, RunState::Idle);
    f.run.requests = {};
    walkRunTo(f.run, RunState::Stopped);
    f.controller.command(C::AbortProcessing);
    QVERIFY(f.run.requests.abort && !f.run.requests.restart);
    walkRunTo(f.run, RunState::Idle);
  }
};

QTEST_GUILESS_MAIN(RunControllerTest)
#include "run_controller_test.moc"
