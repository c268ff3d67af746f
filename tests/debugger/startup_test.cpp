// Start-up and exit of the application: the file dialogs of an empty
// settings file, the windows the last session left open, placements, a
// table that cannot be opened, and the settings written at exit.
#include "app/application.h"
#include "scripted_dialog_port.h"
#include "scripted_message_port.h"
#include "test_files.h"
#include "windows/main_window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The surroundings of a session: a folder with a table and an input file, ports that answer and
// record in place of a user, and the application itself. Members are destroyed in reverse order,
// so app goes before the ports it was given and before the folder is removed.
struct Fixture {
  QTemporaryDir folder;
  ScriptedMessagePort messages;
  ScriptedDialogPort dialogs;
  std::unique_ptr<Application> app;

  Fixture() {
    // These two files open without further work in a test. The output file and the settings file
    // are not made here.
    write(QStringLiteral("table.vlt"), "'a' > 'b'\n");
    write(QStringLiteral("input.txt"), "abc\n");
  }
  QString path(const QString &name) const { return folder.filePath(name); }
  // A test that wants settings from an earlier session writes this file before it calls start().
  QString settingsPath() const { return path(QStringLiteral("zavevuve.ini")); }
  void write(const QString &name, const QByteArray &bytes) const { writeText(path(name), bytes); }
  // A new application is built before the assignment destroys the old one, so a test that starts
  // twice must reset app in between. The result is false when start-up ended early.
  bool start(const QStringList &arguments) {
    app = std::make_unique<Application>(messages, dialogs);
    return app->start(arguments, settingsPath(), folder.path());
  }
  // The order matters to callers: they replace the table path at index 1 and drop the input path
  // as the last item.
  QStringList standardArguments() const {
    return {QStringLiteral("-t"), path(QStringLiteral("table.vlt")), QStringLiteral("-o"),
            path(QStringLiteral("out.txt")), path(QStringLiteral("input.txt"))};
  }
  // Also false when start-up ended before there was a main window.
  bool isOpen(WindowKind kind) const {
    return app->mainFrame() && app->mainFrame()->childWindow(kind) != nullptr;
  }
  QStringList dialogTitles() const {
    QStringList titles;
    for (const FileDialogRequest &request : dialogs.fileRequests) {
      titles.append(request.title);
    }
    return titles;
  }
};

} // namespace

// The tests run a whole Application on a settings file of their own. Those about exit close the
// main window first, then call writeSettings(), and read the file back.
class StartupTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void emptySettingsAskForTheThreeFiles() {
    Fixture f;
    f.dialogs.files = {f.path("input.txt"), f.path("table.vlt"), f.path("out.txt")};
    QVERIFY(f.start({}));
    QCOMPARE(f.dialogTitles(),
             (QStringList{"Set Input File", "Open Vel Table", "Set Output File"}));
    for (WindowKind kind :
         {WindowKind::Table, WindowKind::Input, WindowKind::Output, WindowKind::Watch}) {
      QVERIFY(f.isOpen(kind));
    }
    QVERIFY(f.messages.shown.empty());
  }

  void cancellingADialogEndsQuietly_data() {
    QTest::addColumn<int>("answered");
    QTest::newRow("input") << 0;
    QTest::newRow("table") << 1;
    QTest::newRow("output") << 2;
  }
  void cancellingADialogEndsQuietly() {
    QFETCH(int, answered);
    Fixture f;
    const QStringList answers{f.path("input.txt"), f.path("table.vlt")};
    for (int i = 0; i < answered; ++i) {
      f.dialogs.files.push_back(answers[i]);
    }
    QVERIFY(!f.start({}));
    QCOMPARE(int(f.dialogs.fileRequests.size()), answered + 1);
    QVERIFY(f.messages.shown.empty());
    // The application object is still there after a failed start; it just never got a main window.
    QVERIFY(f.app->mainFrame() == nullptr);
  }

  void windowsClosedAtTheLastExitStayClosed() {
    Fixture f;
    // 20 is a closed window and 21 an open one. The arguments name all three files, so no dialog
    // turns a 20 into a 21.
    f.write("zavevuve.ini", "[Settings]\nChildWindowsStates=in20,vlt21,out20,watch21\n");
    QVERIFY(f.start(f.standardArguments()));
    QVERIFY(f.isOpen(WindowKind::Table));
    QVERIFY(f.isOpen(WindowKind::Watch));
    QVERIFY(!f.isOpen(WindowKind::Input));
    QVERIFY(!f.isOpen(WindowKind::Output));
  }

  void fileChosenInADialogOpensItsWindow() {
    Fixture f;
    f.write("zavevuve.ini", "[Settings]\nChildWindowsStates=in20,vlt21,out20,watch20\n");
    f.dialogs.files = {f.path("input.txt")};
    QStringList arguments = f.standardArguments();
    // Drops the input path, so that the dialog has to supply it. That opens the input window in
    // spite of in20, while the output path comes from the arguments and out20 holds.
    arguments.removeLast();
    QVERIFY(f.start(arguments));
    QVERIFY(f.isOpen(WindowKind::Input));
    QVERIFY(!f.isOpen(WindowKind::Output));
  }

  void maximizedChildComesBackMaximized() {
    Fixture f;
    // The two placements are kept under separate keys, and a maximized child must not maximize the
    // main window with it.
    f.write("zavevuve.ini", "[Settings]\nShowCmd=1\nMainWindowPos=0,1,-1,-1,-1,-1,10,10,910,710\n"
                            "VltWindowPos=2,3,-1,-1,-1,-1,0,0,300,200\n");
    QVERIFY(f.start(f.standardArguments()));
    QVERIFY(f.app->mainFrame()->childWindow(WindowKind::Table)->isMaximized());
    QVERIFY(!f.app->mainFrame()->isMaximized());
  }

  void tableThatCannotBeOpenedEndsTheProgram() {
    Fixture f;
    QStringList arguments = f.standardArguments();
    arguments[1] = f.path("missing.vlt");
    QVERIFY(!f.start(arguments));
    // No answer is scripted, so this dialog is cancelled. For the table that ends start-up,
    // whereas a cancel for an input file that does not open lets it go on.
    QCOMPARE(f.dialogTitles(), QStringList{"Open Vel Table"});
    QCOMPARE(f.messages.texts(),
             QStringList{"Cannot open the change table\n" + f.path("missing.vlt")});
    QVERIFY(!f.isOpen(WindowKind::Input));
    QVERIFY(!f.isOpen(WindowKind::Watch));
  }

  void closeAndExitWriteTheSettings() {
    Fixture f;
    QVERIFY(f.start(f.standardArguments() << QStringLiteral("-u")));
    f.app->debugRun().animateDelay = 120;
    f.app->debugRun().stopInReplacement = false;
    // Closed by itself before the main window, so it is written as out20; the windows still open
    // when the main window closes are written as 21.
    f.app->mainFrame()->childWindow(WindowKind::Output)->close();
    QVERIFY(f.app->mainFrame()->close());
    f.app->writeSettings();
    // Opened only after writeSettings(), so the values are those in the file and not those in the
    // application's memory.
    const IniFile settings(f.settingsPath());
    const auto value = [&settings](const char *key) {
      return settings.readString(QStringLiteral("Settings"), QString::fromLatin1(key));
    };
    QCOMPARE(value("InputFile"), f.path("input.txt"));
    QCOMPARE(value("VelTable"), f.path("table.vlt"));
    QCOMPARE(value("OutputFile"), f.path("out.txt"));
    QCOMPARE(value("AnimateDelay"), QStringLiteral("120"));
    QCOMPARE(value("SingleStepReplacement"), QStringLiteral("0"));
    QCOMPARE(value("ChildWindowsStates"), QStringLiteral("in21,vlt21,out20,watch21"));
    // The place of the output window is written even though it was closed before the exit.
    QVERIFY(!value("OutputWindowPos").isEmpty());
  }

  // A delay the settings hold out of range reads as the default and is not
  // written back; one in range is kept.
  void animateDelayFromTheSettings_data() {
    QTest::addColumn<QByteArray>("written"); // the key's line, or nothing
    QTest::addColumn<unsigned>("delay");
    QTest::addColumn<QString>("afterExit");
    // With no key in the file the default is written out at exit, unlike the unusable values
    // below, which keep their text.
    QTest::newRow("missing: the default") << QByteArray() << 500u << "500";
    QTest::newRow("in range") << QByteArray("AnimateDelay=75") << 75u << "75";
    QTest::newRow("zero") << QByteArray("AnimateDelay=0") << 0u << "0";
    QTest::newRow("negative") << QByteArray("AnimateDelay=-1") << 500u << "-1";
    // The largest unsigned 32-bit number, which is also what -1 becomes in that type. Both have to
    // give 500 and still keep their own text.
    QTest::newRow("over a minute") << QByteArray("AnimateDelay=4294967295") << 500u << "4294967295";
    QTest::newRow("not a number") << QByteArray("AnimateDelay=soon") << 500u << "soon";
  }
  void animateDelayFromTheSettings() {
    QFETCH(QByteArray, written);
    QFETCH(unsigned, delay);
    QFETCH(QString, afterExit);
    Fixture f;
    f.write("zavevuve.ini", "[Settings]\n" + written + "\n");
    QVERIFY(f.start(f.standardArguments()));
    QCOMPARE(f.app->debugRun().animateDelay, delay);
    QVERIFY(f.app->mainFrame()->close());
    f.app->writeSettings();
    const IniFile settings(f.settingsPath());
    QCOMPARE(settings.readString(QStringLiteral("Settings"), QStringLiteral("AnimateDelay")),
             afterExit);
  }

  // A profile of 32,000 breakpoints is read at start-up and written back
  // at exit in a moment (it was once written again for every key).
  void bigProfileExitsAtOnce() {
    Fixture f;
    QByteArray profile = "[BreakPoints]\n";
    for (int i = 1; i <= 32000; ++i) {
      profile += "BreakPoint" + QByteArray::number(i) + '=' + QByteArray::number(i) + '\n';
    }
    // The profile belongs to table.vlt by its name: same folder, same base name, ending .vdp.
    f.write(QStringLiteral("table.vdp"), profile);
    QVERIFY(f.start(f.standardArguments()));
    QCOMPARE(f.app->context().breakpoints.lines().size(), std::size_t(32000));
    f.app->context().breakpoints.clear(2);
    // Started after start-up and the clearing, so only the close and the writing count towards the
    // ten seconds.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(f.app->mainFrame()->close());
    f.app->writeSettings();
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    const IniFile written(f.path("table.vdp"));
    QCOMPARE(written.readInt(QStringLiteral("BreakPoints"), QStringLiteral("BreakPoint2"), 0), 3);
    QCOMPARE(written.readInt(QStringLiteral("BreakPoints"), QStringLiteral("BreakPoint31999"), 0),
             32000);
    // 31,999 breakpoints are left, so the last key must be gone and not keep its old value.
    QVERIFY(!written.contains(QStringLiteral("BreakPoints"), QStringLiteral("BreakPoint32000")));
  }

  // The settings of one session are what the next one starts from.
  void nextSessionStartsFromTheSettings() {
    Fixture f;
    QVERIFY(f.start(f.standardArguments()));
    QVERIFY(f.app->mainFrame()->close());
    f.app->writeSettings();
    // Ends the first session before the second application is built; start() alone would have both
    // alive for a moment.
    f.app.reset();
    QVERIFY(f.start({}));
    // The port lives through both sessions, so this holds for the first one as well.
    QVERIFY(f.dialogs.fileRequests.empty());
    QCOMPARE(f.app->state().tablePath, f.path("table.vlt"));
    QCOMPARE(f.app->mainFrame()->childWindow(WindowKind::Input)->view()->toPlainText(),
             QStringLiteral("abc\n"));
  }
};

// The main window and its children are real widgets, which need a full QApplication.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
