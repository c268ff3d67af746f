// The breakpoint set: its shifting, the profile's "BreakPoints" section
// (order, stale keys, hand-edited lines) and where a table's profile lives.
#include "platform/ini_file.h"
#include "platform/profile_path.h"
#include "session/breakpoints.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Lines = std::vector<int>;
Q_DECLARE_METATYPE(Lines)

namespace {

// A file that cannot be opened reads as empty, so a missing profile shows up as a failed
// comparison in the test.
QByteArray fileText(const QString &path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

// WriteOnly truncates what was there. The file is closed when the function returns, so an IniFile
// made afterwards finds the whole text.
void writeText(const QString &path, const QByteArray &text) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(text);
}

// Lines are passed on unchecked, which lets setAndClear() feed in values outside the range.
Breakpoints setOn(const Lines &lines) {
  Breakpoints points;
  for (const int line : lines) {
    points.set(line);
  }
  return points;
}

} // namespace

class BreakPointsTest : public QObject {
  Q_OBJECT
  QTemporaryDir folder;
  QString path() const { return folder.filePath(QStringLiteral("table.vdp")); }

private Q_SLOTS:
  // Runs before each test function and each of its data rows, so no row sees a profile written by
  // the one before. The folder itself is shared by all of them.
  void init() { QFile::remove(path()); }

  void setAndClear() {
    Breakpoints points =
        setOn({40, 3, 12, 1, Breakpoints::kMaxLine, 0, -5, Breakpoints::kMaxLine + 1});
    QCOMPARE(points.lines(), Lines({1, 3, 12, 40, Breakpoints::kMaxLine}));
    QVERIFY(points.isSet(12));
    QVERIFY(!points.isSet(13));
    QVERIFY(!points.isSet(0));
    // clear() returns how many breakpoints it removed: 1 the first time, 0 when the line has none
    // or lies out of range.
    QCOMPARE(points.clear(12), 1);
    QCOMPARE(points.clear(12), 0);
    QCOMPARE(points.clear(Breakpoints::kMaxLine + 1), 0);
    points.clearAll();
    QCOMPARE(points.lines(), Lines());
  }

  void shift_data() {
    QTest::addColumn<Lines>("before");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("change");
    QTest::addColumn<Lines>("after");
    QTest::newRow("two lines inserted above 10") << Lines{5, 10} << 6 << 2 << Lines{5, 12};
    QTest::newRow("inserted at a breakpoint's line") << Lines{5, 9} << 5 << 1 << Lines{6, 10};
    QTest::newRow("the line of a breakpoint removed") << Lines{5, 6, 9} << 6 << -1 << Lines{5, 8};
    QTest::newRow("three lines removed") << Lines{4, 5, 6, 7, 8} << 5 << -3 << Lines{4, 5};
    // A breakpoint moved beyond kMaxLine is dropped, not held at the last line.
    QTest::newRow("pushed past the last line")
        << Lines{1, Breakpoints::kMaxLine - 1} << 2 << 5 << Lines{1};
    QTest::newRow("gain larger than the lines left") << Lines{1, 30000} << 2 << 100000 << Lines{1};
    QTest::newRow("loss larger than the lines left") << Lines{1, 30000} << 2 << -100000 << Lines{1};
    QTest::newRow("last line pulled up")
        << Lines{Breakpoints::kMaxLine} << 1 << -1 << Lines{Breakpoints::kMaxLine - 1};
    QTest::newRow("first line before 1 counts from 1") << Lines{1, 2} << -3 << 1 << Lines{2, 3};
    QTest::newRow("first line beyond the flags") << Lines{7} << 40000 << -3 << Lines{7};
    QTest::newRow("no change") << Lines{7} << 1 << 0 << Lines{7};
  }
  void shift() {
    QFETCH(Lines, before);
    QFETCH(int, firstLine);
    QFETCH(int, change);
    QFETCH(Lines, after);
    Breakpoints points = setOn(before);
    points.shift(firstLine, change);
    QCOMPARE(points.lines(), after);
  }

  void writesKeysAscending() {
    Breakpoints points = setOn({12, 3, 40});
    IniFile profile(path());
    points.writeProfile(profile);
    // The profile object still exists at this point, so writeProfile() must have brought the text
    // to disk before returning.
    QCOMPARE(fileText(path()),
             QByteArray("[BreakPoints]\nBreakPoint1=3\nBreakPoint2=12\nBreakPoint3=40\n"));
  }

  void shorterListDeletesStaleKeys() {
    writeText(path(), "[Stores]\nStore1=a\n[BreakPoints]\nBreakPoint1=1\nBreakPoint2=2\n"
                      "BreakPoint3=3\nBreakPoint4=4\nBreakPoint5=5\n");
    IniFile profile(path());
    Breakpoints points;
    points.readProfile(profile);
    QCOMPARE(points.profileCount(), 5);
    points.clearAll();
    // clearAll() empties the set but keeps the count of keys in the file. With five keys there and
    // two breakpoints to write, keys 3 to 5 have to be deleted, and the [Stores] section must
    // survive.
    QCOMPARE(points.profileCount(), 5);
    points.set(8);
    points.set(9);
    points.writeProfile(profile);
    QCOMPARE(fileText(path()),
             QByteArray("[Stores]\nStore1=a\n[BreakPoints]\nBreakPoint1=8\nBreakPoint2=9\n"));
  }

  // The count is of keys read before the end of the list, not of lines kept. A missing key or the
  // value -1 ends the list; other unusable values are skipped and still counted.
  void readsProfile_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<int>("count");
    QTest::newRow("plain") << QByteArray("BreakPoint1=40\nBreakPoint2=3\n") << Lines{3, 40} << 2;
    QTest::newRow("stops at the first missing key")
        << QByteArray("BreakPoint1=4\nBreakPoint3=9\n") << Lines{4} << 1;
    QTest::newRow("stops at -1") << QByteArray("BreakPoint1=-1\nBreakPoint2=9\n") << Lines{} << 0;
    // Seven keys are read and two lines kept, 32766 and 6. The value 32767 is already one too
    // many, and -7, unlike -1, does not end the list.
    QTest::newRow("lines outside the flags are skipped")
        << QByteArray("BreakPoint1=0\nBreakPoint2=32767\nBreakPoint3=-7\nBreakPoint4=32766\n"
                      "BreakPoint5=99999999999\nBreakPoint6=abc\nBreakPoint7=6\n")
        << Lines{6, Breakpoints::kMaxLine} << 7;
    QTest::newRow("keys in other case") << QByteArray("breakpoint1=5\n") << Lines{5} << 1;
  }
  void readsProfile() {
    QFETCH(QByteArray, section);
    QFETCH(Lines, lines);
    QFETCH(int, count);
    writeText(path(), "[BreakPoints]\n" + section);
    Breakpoints points = setOn({100});
    points.clearAll();
    points.readProfile(IniFile(path()));
    QCOMPARE(points.lines(), lines);
    QCOMPARE(points.profileCount(), count);
  }

  // Three keys are read and one line is kept, so the write renumbers 7 as the first key and
  // removes the two left over.
  void skippedLinesAreDeletedAtTheNextWrite() {
    writeText(path(), "[BreakPoints]\nBreakPoint1=0\nBreakPoint2=40000\nBreakPoint3=7\n");
    IniFile profile(path());
    Breakpoints points;
    points.readProfile(profile);
    points.writeProfile(profile);
    QCOMPARE(fileText(path()), QByteArray("[BreakPoints]\nBreakPoint1=7\n"));
  }

  // The file name is cut at its first dot, not its last: greek.lex.vlt and greek.vlt share
  // greek.vdp. Dots in folder names do not count, and a table without a path has no profile.
  void profilePath_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("profile");
    QTest::newRow("two extensions") << "/home/u/t/greek.lex.vlt"
                                    << "/home/u/t/greek.vdp";
    QTest::newRow("one extension") << "/t/lex.greek.vlt"
                                   << "/t/lex.vdp";
    QTest::newRow("dotted folder") << "/home/u/dir.x/table.vlt"
                                   << "/home/u/dir.x/table.vdp";
    QTest::newRow("hidden folder") << "/home/u/.config/work.v2/a.vlt"
                                   << "/home/u/.config/work.v2/a.vdp";
    QTest::newRow("no extension") << "/t/dir.x/table"
                                  << "/t/dir.x/table.vdp";
    // A leading dot is no start of an extension. Cutting there would leave an empty name, so .vdp
    // is added to the whole name instead.
    QTest::newRow("hidden file") << "/t/.greek.vlt"
                                 << "/t/.greek.vlt.vdp";
    QTest::newRow("relative") << "greek.vlt"
                              << "greek.vdp";
    QTest::newRow("new table") << QString() << QString();
  }
  void profilePath() {
    QFETCH(QString, table);
    QFETCH(QString, profile);
    QCOMPARE(profilePathFor(table), profile);
  }
};

// The tests use no widgets, so a core application without a display is enough.
QTEST_GUILESS_MAIN(BreakPointsTest)
#include "breakpoints_test.moc"
