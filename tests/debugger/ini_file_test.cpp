// The INI class: private-profile rules for reading, writing and deleting,
// and lines it does not know surviving a write.
#include "platform/ini_file.h"
#include "test_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Puts raw bytes into one ini file in a temporary folder, runs IniFile on it, and compares either
// the values read or the file's exact bytes. Qt Test calls init before each test function and each
// data row, so a test starts with no ini file unless it writes one. Comparing whole bytes also
// checks the order of lines, blank lines and line ends. Where a test makes a second IniFile on the
// same path, it checks what reached the disk, not what the first object remembers. The folder is
// shared by the tests, so one that changes its permissions has to restore them.
class IniFileTest : public QObject {
  Q_OBJECT
  QTemporaryDir folder;
  QString path() const { return folder.filePath(QStringLiteral("z.ini")); }

private Q_SLOTS:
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
    // The blanks around the value belong to it: everything after the equals sign comes back
    // untrimmed, here with one space at each end.
    QTest::newRow("value as it stands") << "Settings"
                                        << "VelTable"
                                        << " /t/a b.vlt ";
    QTest::newRow("missing key") << "Settings"
                                 << "Nothing"
                                 << "default";
    QTest::newRow("missing section") << "Other"
                                     << "ShowCmd"
                                     << "default";
    // Color exists, but only under [General]; a search that ran past the next section header would
    // wrongly give 1.
    QTest::newRow("key of a later section") << "Settings"
                                            << "Color"
                                            << "default";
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
    // Reading stops at the first character that is no digit, so 12ab gives 12.
    QTest::newRow("digits then text") << QByteArray("12ab") << 12;
    // A key that is there but holds no number gives 0, not the caller's default of 99.
    QTest::newRow("no digits") << QByteArray("abc") << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
  }
  void readsNumbers() {
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    writeText(path(), "[S]\nK=" + value + "\n");
    const IniFile ini(path());
    QCOMPARE(ini.readInt(QStringLiteral("S"), QStringLiteral("K"), 99), expected);
    // The default is for an absent key only. Using 99 here keeps that case apart from the 0 of a
    // text or empty value.
    QCOMPARE(ini.readInt(QStringLiteral("S"), QStringLiteral("Missing"), 99), 99);
  }

  void writeKeepsEverythingElse() {
    writeText(path(), "; my settings\n[settings]\nshowcmd=1\nUnknown=x\n\n[Mine]\nA=1\n");
    IniFile ini(path());
    // The section and key are found despite their case, and the file's own spelling stays: the
    // line becomes showcmd=3 under [settings].
    QVERIFY(ini.writeInt(QStringLiteral("Settings"), QStringLiteral("ShowCmd"), 3));
    QVERIFY(ini.writeString(QStringLiteral("Settings"), QStringLiteral("InputFile"),
                            QStringLiteral("/in.txt")));
    // A section the file lacks is added at its end, with a blank line before it.
    QVERIFY(ini.writeString(QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("v")));
    QCOMPARE(fileText(path()), QByteArray("; my settings\n[settings]\nshowcmd=3\nUnknown=x\n"
                                          "InputFile=/in.txt\n\n[Mine]\nA=1\n\n[New]\nKey=v\n"));
  }

  void removedKeysDisappear() {
    writeText(path(), "[BreakPoints]\nBreakPoint1=3\nBreakPoint2=12\n[Other]\nX=1\n");
    IniFile ini(path());
    QVERIFY(ini.removeKey(QStringLiteral("breakpoints"), QStringLiteral("breakpoint1")));
    // Removing a key that is not there counts as success and leaves the file's text alone.
    QVERIFY(ini.removeKey(QStringLiteral("BreakPoints"), QStringLiteral("BreakPoint9")));
    QVERIFY(!ini.contains(QStringLiteral("BreakPoints"), QStringLiteral("BreakPoint1")));
    QCOMPARE(fileText(path()), QByteArray("[BreakPoints]\nBreakPoint2=12\n[Other]\nX=1\n"));
    QCOMPARE(IniFile(path()).readString(QStringLiteral("Other"), QStringLiteral("X")),
             QStringLiteral("1"));
  }

  void emptyValueIsKeptAsEmpty() {
    IniFile ini(path());
    // There is no file yet, so this write has to create the file, the section and the key.
    QVERIFY(ini.writeString(QStringLiteral("Stores"), QStringLiteral("Store1"), QString()));
    QVERIFY(IniFile(path()).contains(QStringLiteral("Stores"), QStringLiteral("Store1")));
    // A present key with nothing after the equals sign gives an empty string; d would mean the key
    // was taken as missing.
    QCOMPARE(IniFile(path()).readString(QStringLiteral("Stores"), QStringLiteral("Store1"),
                                        QStringLiteral("d")),
             QString());
  }

  void crLfFileKeepsItsLineEnds() {
    writeText(path(), "[S]\r\nA=1\r\n");
    IniFile ini(path());
    // The added line has to end with CR LF like the lines around it, not with a bare LF.
    QVERIFY(ini.writeInt(QStringLiteral("S"), QStringLiteral("B"), 2));
    QCOMPARE(fileText(path()), QByteArray("[S]\r\nA=1\r\nB=2\r\n"));
  }

  // A write goes to a temporary file that replaces the old one whole: a
  // file that cannot be replaced stays as it was, and nothing is left over.
  void failedWriteLeavesTheOldFile() {
    writeText(path(), "[S]\nA=1\n");
    IniFile ini(path());
    // Without write permission on the folder, no temporary file can be made in it, which forces
    // the write to fail even though the old file itself is writable.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    // The result is kept and checked only after the permissions are back. QSKIP and a failing
    // QCOMPARE return at once, and would leave later tests a folder they cannot write to.
    const bool written = ini.writeInt(QStringLiteral("S"), QStringLiteral("A"), 2);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (written) {
      QSKIP("the folder stays writable for this user (root)");
    }
    QCOMPARE(fileText(path()), QByteArray("[S]\nA=1\n"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("z.ini")});
  }

  // The writes of an update stay in memory: the file holds the old text
  // whole until the update's end writes the new one whole.
  void updateWritesOnceAtItsEnd() {
    writeText(path(), "[S]\nA=1\nB=2\nC=3\n");
    IniFile ini(path());
    ini.beginUpdate();
    // Updates nest: two begins need two ends, and only the outer end writes the file.
    ini.beginUpdate();
    QVERIFY(ini.writeInt(QStringLiteral("S"), QStringLiteral("A"), 10));
    QVERIFY(ini.removeKey(QStringLiteral("S"), QStringLiteral("B")));
    QVERIFY(ini.writeString(QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("4")));
    // Reads during an update see its pending values: 10 here, while the file still holds 1.
    QCOMPARE(ini.readInt(QStringLiteral("S"), QStringLiteral("A"), 0), 10);
    // This closes the inner update only. It reports success, yet the file still has its old text.
    QVERIFY(ini.endUpdate());
    QCOMPARE(fileText(path()), QByteArray("[S]\nA=1\nB=2\nC=3\n"));
    QVERIFY(ini.endUpdate());
    QCOMPARE(fileText(path()), QByteArray("[S]\nA=10\nC=3\n\n[T]\nD=4\n"));
  }

  // Keys deleted and written again in any order keep the file's form: a
  // new key follows the section's last key, before its blank lines.
  void deletedKeysLeaveNoGaps() {
    writeText(path(), "[S]\nA=1\nB=2\n\n[U]\nX=1\n");
    IniFile ini(path());
    QVERIFY(ini.removeKey(QStringLiteral("S"), QStringLiteral("B")));
    QVERIFY(ini.removeKey(QStringLiteral("S"), QStringLiteral("A")));
    // Section S has no key left, so C goes directly below the header and the blank line before [U]
    // stays.
    QVERIFY(ini.writeInt(QStringLiteral("S"), QStringLiteral("C"), 3));
    // A was deleted, so this is a new key and takes the spelling given here, a. An existing key
    // would have kept the file's spelling.
    QVERIFY(ini.writeInt(QStringLiteral("s"), QStringLiteral("a"), 4));
    QCOMPARE(fileText(path()), QByteArray("[S]\nC=3\na=4\n\n[U]\nX=1\n"));
    QVERIFY(!ini.contains(QStringLiteral("S"), QStringLiteral("B")));
    QCOMPARE(IniFile(path()).readInt(QStringLiteral("S"), QStringLiteral("A"), 0), 4);
  }

  // Tens of thousands of keys are read and written in a moment: every key
  // is found through an index, and an update writes the file once.
  void manyKeysTakeAMoment() {
    QElapsedTimer clock;
    clock.start();
    {
      // This object ends with the block, so the second one below has to get its keys from the
      // file.
      IniFile ini(path());
      ini.beginUpdate();
      for (int i = 1; i <= 32000; ++i) {
        ini.writeInt(QStringLiteral("BreakPoints"), QStringLiteral("BreakPoint%1").arg(i), i);
      }
      QVERIFY(ini.endUpdate());
    }
    IniFile ini(path());
    ini.beginUpdate();
    int sum = 0;
    for (int i = 1; i <= 32000; ++i) {
      // Each comparison adds 1 when the value read is right, so sum counts correct keys and must
      // reach 32000.
      sum +=
          ini.readInt(QStringLiteral("BreakPoints"), QStringLiteral("BreakPoint%1").arg(i), 0) == i;
      // Removing each key right after reading it makes the lookups that follow depend on an index
      // that stays correct while lines disappear.
      ini.removeKey(QStringLiteral("BreakPoints"), QStringLiteral("BreakPoint%1").arg(i));
    }
    QVERIFY(ini.endUpdate());
    QCOMPARE(sum, 32000);
    // The section header stays even when its last key is gone.
    QCOMPARE(fileText(path()), QByteArray("[BreakPoints]\n"));
    // The limit of ten seconds covers both passes together; on failure the milliseconds taken are
    // printed.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
  }

  void missingFolderIsCreated() {
    // Neither a nor b exists yet, so the write has to create both levels before the file.
    const QString nested = folder.filePath(QStringLiteral("a/b/z.ini"));
    IniFile ini(nested);
    QVERIFY(ini.writeInt(QStringLiteral("S"), QStringLiteral("A"), 1));
    QCOMPARE(fileText(nested), QByteArray("[S]\nA=1\n"));
  }
};

QTEST_GUILESS_MAIN(IniFileTest)
#include "ini_file_test.moc"
