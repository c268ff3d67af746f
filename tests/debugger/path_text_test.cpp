// Path abbreviation for window titles, and where the settings file lies.
#include "platform/path_text.h"

#include <QTest>

// Checks two pure text functions through data tables: abbreviatePath, which shortens a path to a
// length, and settingsFilePath, which picks the settings file from the program's path and its
// environment. Both get everything they need as arguments, so no file, home folder or real
// variable affects a result.
class PathTextTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void abbreviates_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");
    const QString home = QStringLiteral("/home/ann");
    const QString tables = QStringLiteral("/usr/share/velora/tables/greek/beta.vlt");
    const QString own = QStringLiteral("/home/ann/projects/velora/tables/greek.vlt");
    QTest::newRow("fits") << "/tmp/a.vlt" << 30 << home << "/tmp/a.vlt";
    // This path has exactly 25 characters, so the limit is inclusive. The next row has 26 and
    // loses its first folder.
    QTest::newRow("fits exactly") << "/abcdefghij/klmnopq/r.txt" << 25 << home
                                  << "/abcdefghij/klmnopq/r.txt";
    QTest::newRow("one too long") << "/abcdefghij/klmnopqr/s.txt" << 25 << home
                                  << "/.../klmnopqr/s.txt";
    // As many trailing folders are kept as fit: "/.../tables/greek/beta.vlt" has 26 characters,
    // and "/velora" would make it 33. With a limit of 25 in the next row, "/tables" has to go too.
    QTest::newRow("longest tail, 30") << tables << 30 << home << "/.../tables/greek/beta.vlt";
    QTest::newRow("longest tail, 25") << tables << 25 << home << "/.../greek/beta.vlt";
    QTest::newRow("home, fits") << "/home/ann/t.vlt" << 30 << home << "~/t.vlt";
    QTest::newRow("home, 30") << own << 30 << home << "~/.../velora/tables/greek.vlt";
    QTest::newRow("home, 25") << own << 25 << home << "~/.../tables/greek.vlt";
    QTest::newRow("home given with a slash") << "/home/ann/t.vlt" << 30 << "/home/ann/"
                                             << "~/t.vlt";
    QTest::newRow("the home folder itself") << "/home/ann" << 30 << home << "~";
    // The home folder must match up to a folder boundary; a plain prefix test would turn this into
    // "~a/t.vlt".
    QTest::newRow("a neighbour of home") << "/home/anna/t.vlt" << 30 << home << "/home/anna/t.vlt";
    QTest::newRow("no home") << "/home/ann/t.vlt" << 30 << QString() << "/home/ann/t.vlt";
    QTest::newRow("home is the root") << "/t.vlt" << 30 << "/"
                                      << "/t.vlt";
    // The file name is never cut: at 33 characters it is over the limit of 30 and still comes back
    // whole.
    QTest::newRow("long file name") << "/tmp/a_very_long_table_name_indeed.vlt" << 30 << home
                                    << "a_very_long_table_name_indeed.vlt";
    // The name has 24 characters and fits alone, but "/.../" before it would make 29. In the next
    // row a name of 20 makes exactly 25 and keeps the prefix.
    QTest::newRow("file name fits, not with /.../")
        << "/some/where/abcdefghijklmnopqrstuvwx" << 25 << home << "abcdefghijklmnopqrstuvwx";
    QTest::newRow("only the file name after /.../")
        << "/some/where/abcdefghijklmnopqrst" << 25 << home << "/.../abcdefghijklmnopqrst";
  }
  void abbreviates() {
    QFETCH(QString, path);
    QFETCH(int, maxLength);
    QFETCH(QString, home);
    QFETCH(QString, expected);
    QCOMPARE(abbreviatePath(path, maxLength, home), expected);
  }

  void findsTheSettingsFile_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("expected");
    const QString program = QStringLiteral("/usr/bin/zavevuve");
    QTest::newRow("named by the variable")
        << program << QStringList{"ZAVEVUVE_SETTINGS=/tmp/t.ini", "XDG_CONFIG_HOME=/x"}
        << "/tmp/t.ini";
    // A variable that is set but empty counts as not set, so the search goes on to the next
    // source. The same holds for XDG_CONFIG_HOME below, and a relative folder there is passed over
    // too.
    QTest::newRow("empty variable")
        << program << QStringList{"ZAVEVUVE_SETTINGS=", "XDG_CONFIG_HOME=/x"} << "/x/zavevuve.ini";
    QTest::newRow("config folder")
        << program << QStringList{"XDG_CONFIG_HOME=/cfg", "HOME=/h"} << "/cfg/zavevuve.ini";
    QTest::newRow("default folder")
        << program << QStringList{"HOME=/home/ann"} << "/home/ann/.config/zavevuve.ini";
    QTest::newRow("empty config folder")
        << program << QStringList{"XDG_CONFIG_HOME=", "HOME=/home/ann"}
        << "/home/ann/.config/zavevuve.ini";
    QTest::newRow("relative config folder")
        << program << QStringList{"XDG_CONFIG_HOME=cfg", "HOME=/home/ann"}
        << "/home/ann/.config/zavevuve.ini";
    // Only the file name is cut at its dot, not the folder "vel.1". In the next row the leading
    // dot belongs to the name and doesn't end it.
    QTest::newRow("name up to its first dot")
        << "/opt/vel.1/bin/zavevuve.debug.bin" << QStringList{"HOME=/h"}
        << "/h/.config/zavevuve.ini";
    QTest::newRow("name beginning with a dot")
        << "/opt/.zavevuve" << QStringList{"HOME=/h"} << "/h/.config/.zavevuve.ini";
  }
  void findsTheSettingsFile() {
    QFETCH(QString, program);
    QFETCH(QStringList, environment);
    QFETCH(QString, expected);
    QProcessEnvironment variables;
    for (const QString &entry : environment) {
      // Splits at the first "=", so a value may contain others. "ZAVEVUVE_SETTINGS=" inserts the
      // variable with an empty value, which the empty rows need.
      const qsizetype equals = entry.indexOf(QLatin1Char('='));
      variables.insert(entry.left(equals), entry.mid(equals + 1));
    }
    QCOMPARE(settingsFilePath(program, variables), expected);
  }
};

// Only a QCoreApplication is made, so this test runs without a display.
QTEST_GUILESS_MAIN(PathTextTest)
#include "path_text_test.moc"
