// The hit counts of a small table run by the engine over a known input,
// with the counts taken from the engine's own match and line callbacks as
// a debug run takes them; their texts; and keeping them with their lines.
#include "session/hit_count_text.h"
#include "session/hit_counts.h"
#include "velora.h"

#include <QTest>

namespace {

// Line by line: a comment, a begin section over two lines, a change, a
// change without replacement, a change whose replacement starts on the
// next line, a change that calls a define, a rule that never fires, and
// the define over two lines.
const QByteArray kTable = "c counts\n"         // 1
                          "begin > store(s)\n" // 2
                          "        'q' endstore\n"
                          "'a' > 'A'\n" // 4
                          "'b' >\n"     // 5
                          "'c' >\n"     // 6
                          "   'C'\n"    // 7
                          "'d' > do(x)\n"
                          "'z' > 'Z'\n" // 9: nothing in the input matches it
                          "define(x) > 'X'\n"
                          "   'Y'\n"; // 11

HitCounts *counting = nullptr;

int32_t onMatch(TableHandle, int32_t line) {
  counting->countMatch(line);
  return 1;
}
int32_t onLine(TableHandle, int32_t line) {
  counting->countReach(line);
  return 1;
}

// Runs the table over the input as a debug run does: startRun, the
// callbacks, finishRun when the engine used up the input.
void runOver(HitCounts &counts, const QByteArray &table, const QByteArray &input) {
  TableHandle handle = nullptr;
  QCOMPARE(VelLoadTableFromBuffer(table.constData(), &handle), 0);
  counts.startRun(table);
  counting = &counts;
  QCOMPARE(VelSetDebugCallbacks(handle, onMatch, onLine), 0);
  char output[256];
  int32_t length = sizeof output;
  QCOMPARE(VelProcessBuffer(handle, input.constData(), int32_t(input.size()), output, &length), 0);
  counts.finishRun();
  counting = nullptr;
  VelUnloadTable(handle);
}

struct LineCounts {
  int line;
  std::uint64_t matches, reaches;
  bool neverMatched;
  int shown; // -1: no count beside the line
};

} // namespace

class HitCountsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void countsTheRunOfATable() {
    HitCounts counts;
    runOver(counts, kTable, "abcdabca");
    const std::vector<LineCounts> expected{
        {1, 0, 0, false, -1}, // a comment
        {2, 0, 1, false, 1},  // the begin section, reached once
        {3, 0, 1, false, 1},  //
        {4, 3, 0, false, 3},  // 'a'
        {5, 2, 0, false, 2},  // 'b', with nothing to output
        {6, 2, 0, false, 2},  // 'c': reported at line 7, where its code starts
        {7, 0, 0, false, -1}, //
        {8, 1, 0, false, 1},  // 'd'
        {9, 0, 0, true, 0},   // 'z' never fires
        {10, 0, 1, false, 1}, // the define, reached by do(x)
        {11, 0, 1, false, 1}, //
    };
    for (const LineCounts &row : expected) {
      const QByteArray where = "line " + QByteArray::number(row.line);
      QVERIFY2(counts.matches(row.line) == row.matches, where);
      QVERIFY2(counts.reaches(row.line) == row.reaches, where);
      QVERIFY2(counts.neverMatched(row.line) == row.neverMatched, where);
      const std::optional<std::uint64_t> shown = counts.shownCount(row.line);
      QVERIFY2(shown.has_value() == (row.shown >= 0), where);
      QVERIFY2(row.shown < 0 || *shown == std::uint64_t(row.shown), where);
    }
    QVERIFY(!counts.isEmpty());
  }

  // A change without replacement is reported at the line of the code that
  // follows it: a group header below it, or the last of the comment and
  // blank lines below the last change. Its match is still its own.
  void countsAnEmptyReplacementForItsChange_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<int>("change"); // the line of 'a' >
    QTest::newRow("before a group header") << QByteArray("'a' >\n"
                                                         "group(second)\n"
                                                         "'b' > 'B'\n")
                                           << 1;
    QTest::newRow("before comments at the end") << QByteArray("'x' > 'X'\n"
                                                              "'a' >\n"
                                                              "\n"
                                                              "c the end\n")
                                                << 2;
    QTest::newRow("before comments and a define") << QByteArray("'x' > 'X'\n"
                                                                "'a' >\n"
                                                                "\n"
                                                                "c a define\n"
                                                                "define(d) > 'D'\n")
                                                  << 2;
  }
  void countsAnEmptyReplacementForItsChange() {
    QFETCH(QByteArray, table);
    QFETCH(int, change);
    HitCounts counts;
    runOver(counts, table, "aa");
    QCOMPARE(counts.matches(change), std::uint64_t(2));
    QVERIFY(!counts.neverMatched(change));
    for (int line = 1; line <= 6; ++line) {
      QVERIFY2(counts.holdsChange(line) || !counts.shownCount(line), QByteArray::number(line));
    }
  }

  // Until the run has used up its input, a change without a match may still
  // match: it shows nothing and is not marked.
  void marksNothingBeforeTheRunFinishes() {
    HitCounts counts;
    counts.startRun(kTable);
    counts.countMatch(4);
    QVERIFY(!counts.neverMatched(9));
    QCOMPARE(counts.shownCount(9), std::nullopt);
    QCOMPARE(counts.shownCount(4), std::optional<std::uint64_t>(1));

    counts.finishRun();
    QVERIFY(counts.neverMatched(9));
    // A new run starts from nothing.
    counts.startRun(kTable);
    QCOMPARE(counts.matches(4), std::uint64_t(0));
    QVERIFY(!counts.neverMatched(9));
    QVERIFY(counts.isEmpty());
  }

  void clearingTakesCountsAndMarks() {
    HitCounts counts;
    runOver(counts, kTable, "aaz");
    QVERIFY(counts.neverMatched(5));
    counts.clear();
    QVERIFY(counts.isEmpty());
    QCOMPARE(counts.matches(4), std::uint64_t(0));
    QVERIFY(!counts.neverMatched(5));
    // A run that goes on after the clear counts again, for the same changes.
    counts.countMatch(7);
    QCOMPARE(counts.matches(6), std::uint64_t(1));
  }

  void followTheirLinesThroughEdits_data() {
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("lineOfA"); // where the count of 'a' (line 4) goes; 0: dropped
    QTest::addColumn<int>("lineOfZ"); // where the mark of 'z' (line 9) goes
    // Where the count of 'c' (line 6, its match reported on line 7) goes.
    QTest::addColumn<int>("lineOfC");
    QTest::newRow("two lines above") << 1 << 2 << 6 << 11 << 8;
    QTest::newRow("a line at 'a'") << 4 << 1 << 5 << 10 << 7;
    QTest::newRow("a line below 'a'") << 5 << 1 << 4 << 10 << 7;
    QTest::newRow("the line of 'a' removed") << 4 << -1 << 0 << 8 << 5;
    QTest::newRow("three lines from 'a' removed") << 4 << -3 << 0 << 6 << 0;
    QTest::newRow("lines below the last") << 20 << 2 << 4 << 9 << 6;
  }
  void followTheirLinesThroughEdits() {
    QFETCH(int, firstLine);
    QFETCH(int, change);
    QFETCH(int, lineOfA);
    QFETCH(int, lineOfZ);
    QFETCH(int, lineOfC);
    HitCounts counts;
    runOver(counts, kTable, "abcda");
    counts.shift(firstLine, change);
    if (lineOfA > 0) {
      QCOMPARE(counts.matches(lineOfA), std::uint64_t(2));
    }
    if (lineOfC > 0) {
      QCOMPARE(counts.matches(lineOfC), std::uint64_t(1));
      QCOMPARE(counts.matches(lineOfC + 1), std::uint64_t(0));
    }
    for (int line = 1; line <= 20; ++line) {
      QCOMPARE(counts.neverMatched(line), line == lineOfZ);
    }
  }

  void shortensTheCountsOfTheMargin_data() {
    QTest::addColumn<quint64>("count");
    QTest::addColumn<QString>("shortText");
    QTest::addColumn<QString>("fullText");
    QTest::newRow("0") << quint64(0) << "0"
                       << "0";
    QTest::newRow("999") << quint64(999) << "999"
                         << "999";
    QTest::newRow("9999") << quint64(9999) << "9999"
                          << "9,999";
    QTest::newRow("10000") << quint64(10000) << "10k"
                           << "10,000";
    QTest::newRow("999999") << quint64(999999) << "999k"
                            << "999,999";
    QTest::newRow("1234567") << quint64(1234567) << "1M"
                             << "1,234,567";
    QTest::newRow("4 billion") << quint64(4000000001) << "4G"
                               << "4,000,000,001";
    QTest::newRow("largest") << quint64(18446744073709551615u) << "18E"
                             << "18,446,744,073,709,551,615";
  }
  void shortensTheCountsOfTheMargin() {
    QFETCH(quint64, count);
    QFETCH(QString, shortText);
    QFETCH(QString, fullText);
    QCOMPARE(shortCount(count), shortText);
    QVERIFY(shortCount(count).size() <= 4);
    QCOMPARE(fullCount(count), fullText);
  }

  void saysEachCountInFull() {
    HitCounts counts;
    runOver(counts, kTable, "abd");
    for (int i = 0; i < 12344; ++i) {
      counts.countMatch(4);
    }
    QCOMPARE(hitCountToolTip(counts, 4), QStringLiteral("Line 4: 12,345 matches"));
    QCOMPARE(hitCountToolTip(counts, 5), QStringLiteral("Line 5: 1 match"));
    QCOMPARE(hitCountToolTip(counts, 9),
             QStringLiteral("Line 9: no match in the whole run: the rule never fired"));
    QCOMPARE(hitCountToolTip(counts, 10), QStringLiteral("Line 10: reached once by a replacement"));
    QCOMPARE(hitCountToolTip(counts, 1), QString());
    counts.countReach(4);
    counts.countReach(4);
    QCOMPARE(hitCountToolTip(counts, 4),
             QStringLiteral("Line 4: 12,345 matches; reached 2 times by a replacement"));
    QCOMPARE(hitCountsDescription(counts, 8, 10),
             QStringLiteral("Hit counts: line 8: 1, line 9: never matched, line 10: 1."));
    QCOMPARE(hitCountsDescription(counts, 1, 1), QString());
  }
};

QTEST_MAIN(HitCountsTest)
#include "hit_counts_test.moc"
