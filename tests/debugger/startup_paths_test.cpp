// Completing the start-up paths with scripted dialogs, the child-window
// state codes, and the table path's ".VLT" rule.
#include "platform/startup_paths.h"
#include "scripted_dialog_port.h"
#include "scripted_message_port.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes an empty file at the path, so that the path opens. QVERIFY leaves the function it stands
// in when it fails, which is why this helper returns nothing.
void touch(const QString &path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
}

// Keeps the order of the requests, so one comparison checks which dialogs were asked for, how
// often and in what order.
QStringList titlesOf(const std::vector<FileDialogRequest> &requests) {
  QStringList titles;
  for (const FileDialogRequest &request : requests) {
    titles.append(request.title);
  }
  return titles;
}

} // namespace

// Tests of completePaths fill a CommandLine, the settings or the scripted answers, run it through
// complete(), and then check the paths, the state codes and what the two ports recorded. The
// members outlive a single test, so init() has to put them back.
class StartupPathsTest : public QObject {
  Q_OBJECT
  QTemporaryDir folder;
  // Backed by z.ini in the temporary folder, and handed to completePaths as the place to look when
  // the command line gives no path.
  IniFile settings;
  ScriptedMessagePort messages;
  ScriptedDialogPort dialogs;
  QString inputFile; // an input file that opens

  QString file(const QString &name) const { return folder.filePath(name); }
  // Writes under the "Settings" section, where completePaths finds InputFile, VelTable and
  // OutputFile. It relies on init() having opened the file.
  void setSetting(const char *key, const QString &value) {
    QVERIFY(settings.writeString(QStringLiteral("Settings"), QLatin1String(key), value));
  }
  // Both arguments are changed in place. The temporary folder is passed as the current directory,
  // so a relative "o.txt" comes back as the folder's o.txt wherever the test program is run from.
  bool complete(CommandLine &paths, ChildWindowStates &states) {
    return completePaths(paths, settings, messages, dialogs, states, folder.path());
  }

private Q_SLOTS:
  // Qt Test calls this before each test function, and again before each row of a test with data.
  void init() {
    // Has to come before the open: keys written by one row, such as a wildcard InputFile, would
    // otherwise still be in the file for the next. On the first call there is nothing to remove,
    // and the result is ignored.
    QFile::remove(file(QStringLiteral("z.ini")));
    settings.open(file(QStringLiteral("z.ini")));
    messages.clear();
    // A new port drops both the answers a test left unused and the requests recorded so far.
    dialogs = ScriptedDialogPort();
    inputFile = file(QStringLiteral("in.txt"));
    touch(inputFile);
  }

  // Nothing given anywhere: the three dialogs in turn, each file's window
  // to be opened even though it was closed at the last exit.
  void asksInputTableOutputInTurn() {
    // Answers are used up in the order of the requests. Neither t.vlt nor o.txt is made, so the
    // paths can be completed without the table or the output file existing.
    dialogs.files = {inputFile, file(QStringLiteral("t.vlt")), file(QStringLiteral("o.txt"))};
    CommandLine paths;
    ChildWindowStates states{20, 20, 20, 20};
    QVERIFY(complete(paths, states));
    QCOMPARE(titlesOf(dialogs.fileRequests),
             (QStringList{"Set Input File", "Open Vel Table", "Set Output File"}));
    QCOMPARE(paths.inputPath, inputFile);
    QCOMPARE(paths.tablePath, file(QStringLiteral("t.vlt")));
    QCOMPARE(paths.outputPath, file(QStringLiteral("o.txt")));
    // The three windows whose file came from a dialog go from 20 to 21. The watch window has no
    // file to ask for and keeps its 20.
    QCOMPARE(states.format(), QStringLiteral("in21,vlt21,out21,watch20"));
    QCOMPARE(messages.texts(), QStringList());
  }

  // Checks the requests by themselves, without completePaths. Input and table are opened and must
  // exist; the output is saved, so it may be new, and replacing an old file has to be asked about.
  void dialogRequests() {
    const FileDialogRequest input = inputFileDialog();
    QCOMPARE(input.title, QStringLiteral("Set Input File"));
    QCOMPARE(input.filter, QStringLiteral("All Files (*)"));
    QVERIFY(!input.save && input.mustExist);
    const FileDialogRequest table = tableFileDialog();
    QCOMPARE(table.title, QStringLiteral("Open Vel Table"));
    QCOMPARE(table.filter, QStringLiteral("Vel Tables (*.vel *.vlt);;All Files (*)"));
    QCOMPARE(table.defaultSuffix, QStringLiteral("vlt"));
    QVERIFY(!table.save && table.mustExist);
    const FileDialogRequest output = outputFileDialog();
    QCOMPARE(output.title, QStringLiteral("Set Output File"));
    QCOMPARE(output.filter, QStringLiteral("All Files (*)"));
    QVERIFY(output.save && output.askBeforeReplace);
  }

  void cancelEndsQuietly_data() {
    QTest::addColumn<int>("answered"); // dialogs answered before the cancel
    QTest::newRow("input") << 0;
    QTest::newRow("table") << 1;
    QTest::newRow("output") << 2;
  }
  void cancelEndsQuietly() {
    QFETCH(int, answered);
    const QString answers[] = {inputFile, file(QStringLiteral("t.vlt"))};
    // With 1 answered, the input dialog gets in.txt and the table dialog finds no answer left,
    // which counts as a cancel: two requests, and completePaths returns false.
    for (int i = 0; i < answered; ++i) {
      dialogs.files.push_back(answers[i]);
    }
    CommandLine paths;
    ChildWindowStates states;
    QVERIFY(!complete(paths, states));
    QCOMPARE(int(dialogs.fileRequests.size()), answered + 1);
    QVERIFY(messages.shown.empty());
    QVERIFY(messages.beeps.empty());
  }

  // The command line first, then the settings; relative paths are made full
  // from the current directory. No dialog, so no state code changes.
  void commandLineThenSettings() {
    // The command line gives an input path, so this one must not turn up in the result.
    setSetting("InputFile", QStringLiteral("/not/used.txt"));
    // Comes back as the folder's t.vlt: "tables/.." drops out although no such directory was made.
    setSetting("VelTable", QStringLiteral("tables/../t.vlt"));
    setSetting("OutputFile", QStringLiteral("out/o.txt"));
    CommandLine paths;
    paths.inputPath = QStringLiteral("./in.txt");
    // None of these codes is 21, so a window marked to be opened without a dialog would show in
    // the result.
    ChildWindowStates states{20, 22, 20, 20};
    QVERIFY(complete(paths, states));
    QVERIFY(dialogs.fileRequests.empty());
    QCOMPARE(paths.inputPath, inputFile);
    QCOMPARE(paths.tablePath, file(QStringLiteral("t.vlt")));
    QCOMPARE(paths.outputPath, file(QStringLiteral("out/o.txt")));
    QCOMPARE(states.format(), QStringLiteral("in20,vlt22,out20,watch20"));
  }

  void longPathsStayWhole() {
    // 200 times "d/" and then "o.txt" make 405 characters, before the folder is put in front. The
    // directories are not made, as only the text of the path is compared.
    const QString deep = QStringLiteral("d/").repeated(200) + QStringLiteral("o.txt");
    CommandLine paths{inputFile, QStringLiteral("/t.vlt"), deep};
    ChildWindowStates states;
    QVERIFY(complete(paths, states));
    QCOMPARE(paths.outputPath, file(deep));
  }

  void refusesWildcards_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    const QString inputMessage = QStringLiteral(
        "Input filename contains a wildcard!  Vel Debugger does not support wildcards.");
    const QString tableMessage = QStringLiteral(
        "Change table filename contains a wildcard!  Vel Debugger does not support wildcards.");
    const QString outputMessage = QStringLiteral(
        "Output filename contains a wildcard!  Vel Debugger does not support wildcards.");
    // Five rows for each source, 15 in all. The last two of each five have a wildcard in two paths
    // and fix which one is reported: input first, then table, then output.
    for (const char *source : {"command line", "settings", "dialog"}) {
      const QString row = QLatin1String(source);
      QTest::addRow("input from %s", source) << row << "*.txt"
                                             << "t.vlt"
                                             << "o.txt" << inputMessage;
      QTest::addRow("table from %s", source) << row << "in.txt"
                                             << "t?.vlt"
                                             << "o.txt" << tableMessage;
      QTest::addRow("output from %s", source) << row << "in.txt"
                                              << "t.vlt"
                                              << "o*" << outputMessage;
      QTest::addRow("input before output, %s", source) << row << "i?"
                                                       << "t.vlt"
                                                       << "o?" << inputMessage;
      QTest::addRow("table before output, %s", source) << row << "in.txt"
                                                       << "*"
                                                       << "?" << tableMessage;
    }
  }
  void refusesWildcards() {
    QFETCH(QString, source);
    QFETCH(QString, input);
    QFETCH(QString, table);
    QFETCH(QString, output);
    QFETCH(QString, message);
    CommandLine paths;
    if (source == QLatin1String("command line")) {
      paths = CommandLine{input, table, output};
    } else if (source == QLatin1String("settings")) {
      setSetting("InputFile", input);
      setSetting("VelTable", table);
      setSetting("OutputFile", output);
    } else {
      // All three answers are queued, whether or not start-up gets as far as using them; the
      // number of requests is not checked here.
      dialogs.files = {file(input), file(table), file(output)};
    }
    ChildWindowStates states;
    QVERIFY(!complete(paths, states));
    // One message even when two paths are wrong: "i?" together with "o?" reports the input alone.
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.shown.front().caption, QStringLiteral("Velora Debugger"));
    QCOMPARE(messages.shown.front().icon, MessageIcon::Error);
    QCOMPARE(messages.beeps, std::vector<MessageIcon>{MessageIcon::Error});
  }

  // An input file that does not open is reported and offered again; a
  // cancel keeps the old path and start-up goes on.
  void inputThatDoesNotOpen_data() {
    QTest::addColumn<QString>("answer"); // null: cancel
    QTest::addColumn<QString>("expected");
    // Spelled with file() and not inputFile, because Qt Test runs a data function before the
    // init() of its rows, and it is init() that sets that member.
    QTest::newRow("chosen") << QStringLiteral("in.txt") << file(QStringLiteral("in.txt"));
    QTest::newRow("cancelled") << QString() << file(QStringLiteral("gone.txt"));
  }
  void inputThatDoesNotOpen() {
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    // A null string in the queue is a cancel, just as an empty queue is.
    dialogs.files = {answer};
    // Table and output are given, so the one dialog expected below can only be the second try for
    // the input. gone.txt is never made.
    CommandLine paths{QStringLiteral("gone.txt"), QStringLiteral("t.vlt"), QStringLiteral("o.txt")};
    ChildWindowStates states;
    QVERIFY(complete(paths, states));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Vel Debugger input file read open "
                                                          "FAILED!  Could not open file:\n") +
                                           file(QStringLiteral("gone.txt")) +
                                           QStringLiteral("\nNo such file or directory")});
    QCOMPARE(messages.shown.front().icon, MessageIcon::Error);
    QCOMPARE(messages.beeps, std::vector<MessageIcon>{MessageIcon::Error});
    QCOMPARE(titlesOf(dialogs.fileRequests), QStringList{QStringLiteral("Set Input File")});
    QCOMPARE(paths.inputPath, expected);
  }

  void childWindowStates_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("states");
    // No setting below has a 22, so vlt22 in a result shows that the defaults were taken.
    const QString defaults = QStringLiteral("in21,vlt22,out21,watch21");
    QTest::newRow("as written") << "in20,vlt21,out20,watch21"
                                << "in20,vlt21,out20,watch21";
    QTest::newRow("blanks before numbers, text after") << "in 20,vlt 21,out 21,watch 20 and more"
                                                       << "in20,vlt21,out21,watch20";
    QTest::newRow("missing") << "" << defaults;
    // The string counts as a whole or not at all: with the watch part missing, in20 and out20 are
    // given up too and become in21 and out21.
    QTest::newRow("three numbers") << "in20,vlt21,out20" << defaults;
    QTest::newRow("not a number") << "in20,vlt21,out20,watchx" << defaults;
    QTest::newRow("other case") << "IN20,VLT21,OUT20,WATCH21" << defaults;
    // 99999999999 does not fit in 32 bits, and is treated like a part that is not a number.
    QTest::newRow("too large") << "in99999999999,vlt21,out20,watch21" << defaults;
  }
  void childWindowStates() {
    QFETCH(QString, setting);
    QFETCH(QString, states);
    QCOMPARE(ChildWindowStates::parse(setting).format(), states);
  }

  void tablePathGetsVltAppended_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    QTest::newRow("upper case") << QStringList{"t.VLT"} << "t"
                                << "t.VLT";
    QTest::newRow("lower case") << QStringList{"t.vlt"} << "t"
                                << "t.vlt";
    // Needs a file system that tells t.vlt from t.VLT, as does the row "other case is no match".
    QTest::newRow("upper case first") << QStringList{"t.vlt", "t.VLT"} << "t"
                                      << "t.VLT";
    QTest::newRow("trailing blanks, tabs, line feeds") << QStringList{"t.VLT"} << "t \t\n "
                                                       << "t.VLT";
    QTest::newRow("a file that opens is kept") << QStringList{"t", "t.VLT"} << "t"
                                               << "t";
    // Blanks are left off only for a name that is then found. Here the path comes back as given,
    // with its blank and tab.
    QTest::newRow("nothing opens") << QStringList() << "t \t"
                                   << "t \t";
    QTest::newRow("other case is no match") << QStringList{"t.Vlt"} << "t"
                                            << "t";
  }
  void tablePathGetsVltAppended() {
    QFETCH(QStringList, files);
    QFETCH(QString, given);
    QFETCH(QString, expected);
    // A new folder for each row, so that a t.VLT made for one row cannot be found by the next.
    QTemporaryDir tables;
    for (const QString &name : files) {
      touch(tables.filePath(name));
    }
    QCOMPARE(resolveTablePath(tables.filePath(given)), tables.filePath(expected));
  }
};

// Dialogs and messages are scripted and no widget is made, so an application object without a GUI
// is enough.
QTEST_GUILESS_MAIN(StartupPathsTest)
#include "startup_paths_test.moc"
