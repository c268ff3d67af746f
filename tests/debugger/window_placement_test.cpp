// Placement strings: reading, writing back, and the strings that are
// ignored.
#include "session/window_placement.h"

#include <QTest>

// parsePlacement turns ten numbers into a placement or gives an empty optional, and
// formatPlacement writes them back. The order is flags, show command, minimized x and y, maximized
// x and y, then left, top, right and bottom.
class WindowPlacementTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void readsTheTenFields() {
    const std::optional<WindowPlacement> placement =
        parsePlacement(QStringLiteral("2,3,-1,-2,-8,-30,10,20,110,220"));
    // A failed QVERIFY returns, so the optional is not dereferenced when it is empty.
    QVERIFY(placement);
    QCOMPARE(placement->flags, WindowPlacement::RestoreToMaximized);
    QCOMPARE(placement->showCommand, 3u);
    QCOMPARE(placement->minX, -1);
    QCOMPARE(placement->minY, -2);
    QCOMPARE(placement->maxX, -8);
    QCOMPARE(placement->maxY, -30);
    // Right and bottom are exclusive edges in the string.
    QCOMPARE(placement->normal, QRect(10, 20, 100, 200));
  }

  void roundTrips_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("normal window") << "0,1,-1,-1,-1,-1,0,0,640,480";
    QTest::newRow("maximized child") << "2,1,-1,-1,-4,-23,12,34,512,334";
    QTest::newRow("negative normal rectangle") << "0,1,-1,-1,-1,-1,-100,-50,-10,-5";
    // Left equals right and top equals bottom, so the rectangle has no size, yet its position has
    // to survive.
    QTest::newRow("empty rectangle") << "0,1,-1,-1,-1,-1,5,5,5,5";
    // Flags take the full unsigned 32-bit range and positions the signed one. The width between
    // these edges is 4294967295, more than an int can hold.
    QTest::newRow("extremes") << "4294967295,0,-2147483648,2147483647,0,0,-2147483648,0,"
                                 "2147483647,2147483647";
  }
  void roundTrips() {
    QFETCH(QString, text);
    const std::optional<WindowPlacement> placement = parsePlacement(text);
    QVERIFY(placement);
    QCOMPARE(formatPlacement(*placement), text);
  }

  // Fields not set here show their defaults, 1 for the show command and -1 for the four positions.
  // The edges come out as 10 + 300 = 310 and 20 + 200 = 220.
  void writesAWindowsGeometry() {
    WindowPlacement placement;
    placement.flags = WindowPlacement::RestoreToMaximized;
    placement.normal = QRect(10, 20, 300, 200);
    QCOMPARE(formatPlacement(placement), QStringLiteral("2,1,-1,-1,-1,-1,10,20,310,220"));
  }

  void readsLikeScanf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks before numbers") << " 0, 1, -1,-1,-1,-1, 1,2,3,4"
                                           << "0,1,-1,-1,-1,-1,1,2,3,4";
    // Reading ends after the tenth number, so ",5,junk" is neither an error nor written back.
    QTest::newRow("text after the tenth") << "0,1,-1,-1,-1,-1,1,2,3,4,5,junk"
                                          << "0,1,-1,-1,-1,-1,1,2,3,4";
    QTest::newRow("plus signs") << "+0,+1,+1,-1,-1,-1,1,2,3,4"
                                << "0,1,1,-1,-1,-1,1,2,3,4";
  }
  void readsLikeScanf() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const std::optional<WindowPlacement> placement = parsePlacement(text);
    QVERIFY(placement);
    QCOMPARE(formatPlacement(*placement), expected);
  }

  void ignoresMalformed_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("nine numbers") << "0,1,-1,-1,-1,-1,0,0,640";
    QTest::newRow("nine numbers and a comma") << "0,1,-1,-1,-1,-1,0,0,640,";
    QTest::newRow("a word in the middle") << "0,1,-1,-1,x,-1,0,0,640,480";
    // Blanks may stand before a number but not between a number and its comma.
    QTest::newRow("blank before a comma") << "0 ,1,-1,-1,-1,-1,0,0,640,480";
    QTest::newRow("other separator") << "0;1;-1;-1;-1;-1;0;0;640;480";
    QTest::newRow("negative flags") << "-2,1,-1,-1,-1,-1,0,0,640,480";
    // This is one more than an unsigned 32-bit number can hold.
    QTest::newRow("flags too large") << "4294967296,1,-1,-1,-1,-1,0,0,640,480";
    QTest::newRow("position too large") << "0,1,2147483648,-1,-1,-1,0,0,640,480";
    // QRect stores the last column inside, one less than the exclusive edge, and -2147483648 - 1
    // does not fit an int.
    QTest::newRow("right edge a QRect cannot hold") << "0,1,-1,-1,-1,-1,0,0,-2147483648,480";
  }
  void ignoresMalformed() {
    QFETCH(QString, text);
    QVERIFY(!parsePlacement(text));
  }
};

QTEST_GUILESS_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
