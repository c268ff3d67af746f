// The INI class: private-profile rules for reading, writing and deleting,
// and lines it does not know surviving a write.
#include "ini_file.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Writes an INI file as raw bytes, works on it through IniFile, and compares either the values
// read or the whole file afterwards. Comparing all the bytes shows that comments, unknown keys,
// blank lines and line ends survive a change elsewhere. Some checks open a second IniFile on the
// same path, so that the answer comes from the disk and not from the object that wrote it.
class IniFileTest : public QObject {
  Q_OBJECT
  QTemporaryDir folder;
  QString path() const { return folder.filePath(QStringLiteral("z.ini")); }

private Q_SLOTS:
  // The folder lives as long as the test object, and QtTest calls init() before each test function
  // and data row, so no row sees the file of the one before.
  void init() { QFile::remove(path()); }

  void readsWithoutRegardToCase_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("as written") << "Settings"
                                << "ShowCmd"
                                << "3";
    QTest::newRow("other case") << "SETTINGS"
                                << "showcmd"
                                << "3";
    // The blanks before and after the path belong to the value and must not be trimmed.
    QTest::newRow("value as it stands") << "Settings"
                                        << "VelTable"
                                        << " /t/a b.vlt ";
    QTest::newRow("missing key") << "Settings"
                                 << "Nothing"
                                 << "default";
    QTest::newRow("missing section") << "Other"
                                     << "ShowCmd"
                                     << "default";
    // Color exists, but under [General]. The search has to end at the next section header instead
    // of running on through the file.
    QTest::newRow("key of a later section") << "Settings"
                                            << "Color"
                                            << "default";
    // The line starts with ";", so neither "Old" nor ";Old" may be taken for this key.
    QTest::newRow("commented out") << "Settings"
                                   << "Old"
                                   << "default";
  }
  void readsWithoutRegardToCase() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    writeText(path(), "[Settings]\nShowCmd=3\n;Old=1\nVelTable= /t/a b.vlt \n[General]\nColor=1\n");
    const IniFile ini(path());
    QCOMPARE(ini.readString(section, key, QStringLiteral("default")), expected);
  }

  void readsNumbers_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << QByteArray("42") << 42;
    QTest::newRow("negative") << QByteArray("-7") << -7;
    // Parsing stops at the first character that is not a digit, so "12ab" gives 12.
    QTest::newRow("digits then text") << QByteArray("12ab") << 12;
    // A key that is present but has no number gives 0, not the default of 99.
    QTest::newRow("no digits") << QByteArray("abc") << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
  }
  void readsNumbers() {
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    writeText(path(), "[S]\nK=" + value + "\n");
    const IniFile ini(path());
    QCOMPARE(ini.readInt(QStringLiteral("S"), QStringLiteral("K"), 99), expected);
    // The default is for a missing key, whatever value K has in this row.
    QCOMPARE(ini.readInt(QStringLiteral("S"), QStringLiteral("Missing"), 99), 99);
  }

  void writeKeepsEverythingElse() {
    writeText(path(), "; my settings\n[settings]\nshowcmd=1\nUnknown=x\n\n[Mine]\nA=1\n");
    IniFile ini(path());
    // The existing line is changed in place and keeps the file's own spelling, "showcmd", although
    // the caller writes "ShowCmd".
    QVERIFY(ini.writeInt(QStringLiteral("Settings"), QStringLiteral("ShowCmd"), 3));
    // A new key goes below the last filled line of its section, here after "Unknown=x" and before
    // the blank line that separates [Mine].
    QVERIFY(ini.writeString(QStringLiteral("Settings"), QStringLiteral("InputFile"),
                            QStringLiteral("/in.txt")));
    // A new section is added at the end of the file with a blank line in front of it.
    QVERIFY(ini.writeString(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("v")));
    QCOMPARE(fileText(path()), QByteArray("; my settings\n[settings]\nshowcmd=3\nUnknown=x\n"
                                          "InputFile=/in.txt\n\n[Mine]\nA=1\n\n[New]\nKey=v\n"));
  }

  void removedKeysDisappear() {
    writeText(path(), "[BreakPoints]\nBreakPoint1=3\nBreakPoint2=12\n[Other]\nX=1\n");
    IniFile ini(path());
    QVERIFY(ini.removeKey(QStringLiteral("breakpoints"), QStringLiteral("breakpoint1")));
    // BreakPoint9 does not exist. Removing a missing key counts as success and leaves the file
    // alone.
    QVERIFY(ini.removeKey(QStringLiteral("BreakPoints"), QStringLiteral("BreakPoint9")));
    QVERIFY(!ini.contains(QStringLiteral("BreakPoints"), QStringLiteral("BreakPoint1")));
    QCOMPARE(fileText(path()), QByteArray("[BreakPoints]\nBreakPoint2=12\n[Other]\nX=1\n"));
    QCOMPARE(IniFile(path()).readString(QStringLiteral("Other"), QStringLiteral("X")),
             QStringLiteral("1"));
  }

  void emptyValueIsKeptAsEmpty() {
    IniFile ini(path());
    // A null string is stored as an empty value. The key stays present, so a later read gives the
    // empty string and not the default "d".
    QVERIFY(ini.writeString(QStringLiteral("Stores"), QStringLiteral("Store1"), QString()));
    QVERIFY(IniFile(path()).contains(QStringLiteral("Stores"), QStringLiteral("Store1")));
    QCOMPARE(IniFile(path()).readString(QStringLiteral("Stores"), QStringLiteral("Store1"),
                                        QStringLiteral("d")),
             QString());
  }

  void crLfFileKeepsItsLineEnds() {
    writeText(path(), "[S]\r\nA=1\r\n");
    IniFile ini(path());
    // The added line takes over the CR LF ends already used in the file.
    QVERIFY(ini.writeInt(QStringLiteral("S"), QStringLiteral("B"), 2));
    QCOMPARE(fileText(path()), QByteArray("[S]\r\nA=1\r\nB=2\r\n"));
  }

  // A write goes to a temporary file that replaces the old one whole: a
  // file that cannot be replaced stays as it was, and nothing is left over.
  void failedWriteLeavesTheOldFile() {
    writeText(path(), "[S]\nA=1\n");
    IniFile ini(path());
    // The folder loses its write permission, not the file: creating and renaming files needs the
    // right to write to the folder.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool written = ini.writeInt(QStringLiteral("S"), QStringLiteral("A"), 2);
    // Restored before any check, because a failing check returns at once and the temporary folder
    // could then not be cleaned up.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (written) {
      QSKIP("the folder stays writable for this user (root)");
    }
    QCOMPARE(fileText(path()), QByteArray("[S]\nA=1\n"));
    // The listing would show a temporary file left beside z.ini.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("z.ini")});
  }

  void missingFolderIsCreated() {
    // Neither "a" nor "a/b" exists yet, so the write has to create both levels.
    const QString nested = folder.filePath(QStringLiteral("a/b/z.ini"));
    IniFile ini(nested);
    QVERIFY(ini.writeInt(QStringLiteral("S"), QStringLiteral("A"), 1));
    QCOMPARE(fileText(nested), QByteArray("[S]\nA=1\n"));
  }
};

// Nothing here needs a window, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(IniFileTest)
#include "ini_file_test.moc"
