// Which part of the pending output at a stop the last match produced: the
// comparison of two pending texts, and the stops that know the part or
// do not.
#include "session/last_match_output.h"

#include <QTest>

using Range = LastMatchOutput::Range;
Q_DECLARE_METATYPE(Range)

class LastMatchOutputTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void produced_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("now");
    QTest::addColumn<Range>("range");
    QTest::newRow("text added") << QByteArray("ab") << QByteArray("abcd") << Range{2, 2};
    QTest::newRow("nothing added") << QByteArray("ab") << QByteArray("ab") << Range{2, 0};
    QTest::newRow("from nothing") << QByteArray() << QByteArray("xy") << Range{0, 2};
    QTest::newRow("back took text, other text came")
        << QByteArray("abc") << QByteArray("abxy") << Range{2, 2};
    QTest::newRow("back took all") << QByteArray("abc") << QByteArray("") << Range{0, 0};
    // A full buffer: its three oldest bytes passed on as three came in.
    const QByteArray full = QByteArray(19999, 'a') + "bcd";
    QTest::newRow("full buffer passed its oldest on")
        << full << full.mid(3) + "efg" << Range{19999, 3};
  }
  void produced() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, now);
    QFETCH(Range, range);
    QCOMPARE(LastMatchOutput::produced(before, now), range);
  }

  // The output window shows the last bytes of the pending text; the part
  // is marked from where it begins among them.
  void startInTheShownTail_data() {
    QTest::addColumn<Range>("range");
    QTest::addColumn<qsizetype>("pendingSize");
    QTest::addColumn<qsizetype>("tailSize");
    QTest::addColumn<qsizetype>("start"); // -1: nothing marked
    QTest::newRow("all shown") << Range{6, 4} << qsizetype(10) << qsizetype(10) << qsizetype(6);
    QTest::newRow("in the tail") << Range{6, 4} << qsizetype(10) << qsizetype(5) << qsizetype(1);
    QTest::newRow("longer than the tail")
        << Range{2, 8} << qsizetype(10) << qsizetype(5) << qsizetype(0);
    QTest::newRow("empty part") << Range{10, 0} << qsizetype(10) << qsizetype(5) << qsizetype(-1);
    QTest::newRow("not at the end")
        << Range{2, 3} << qsizetype(10) << qsizetype(10) << qsizetype(-1);
  }
  void startInTheShownTail() {
    QFETCH(Range, range);
    QFETCH(qsizetype, pendingSize);
    QFETCH(qsizetype, tailSize);
    QFETCH(qsizetype, start);
    QCOMPARE(range.startInTail(pendingSize, tailSize).value_or(-1), start);
  }

  void stopsAtEveryMatchKnowThePart() {
    LastMatchOutput last;
    QCOMPARE(last.stop(1, true, "q"), std::nullopt); // the first stop: nothing before it
    QCOMPARE(last.stop(1, false, "qx"), std::optional(Range{1, 1})); // inside match 1
    QCOMPARE(last.stop(2, true, "qxy"), std::optional(Range{1, 2})); // all of match 1
    QCOMPARE(last.stop(2, true, "qxy"), std::optional(Range{1, 2})); // asked again
    QCOMPARE(last.stop(3, true, "qxy"), std::optional(Range{3, 0})); // match 2 made nothing
  }

  void aStopThatFollowsUnstoppedMatchesKnowsNothing() {
    LastMatchOutput last;
    QCOMPARE(last.stop(1, true, "a"), std::nullopt);
    QCOMPARE(last.stop(3, false, "abc"), std::nullopt);  // a line of match 3, not stopped at
    QCOMPARE(last.stop(5, true, "abcde"), std::nullopt); // Go from match 1 to match 5
    QCOMPARE(last.stop(5, false, "abcdef"), std::optional(Range{5, 1}));
    QCOMPARE(last.stop(6, true, "abcdefg"), std::optional(Range{5, 2}));
    last.clear(); // a new run
    QCOMPARE(last.stop(7, true, "abcdefgh"), std::nullopt);
  }
};

QTEST_MAIN(LastMatchOutputTest)
#include "last_match_output_test.moc"
