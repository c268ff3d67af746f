// The table window's margin through the real windows: View > Line Numbers
// and Hit Counts with their settings, the counts of a Go run with the rule
// that never fired, Debug > Clear Hit Counts, and the counts kept with
// their lines through an edit.
#include "session_fixture.h"
#include "windows/breakpoint_margin.h"
#include "windows/table_view.h"

#include <QAction>
#include <QTest>
#include <QTextBlock>

namespace {

// Line 3 never fires on the input.
const QByteArray kTable = "'a' > 'x'\n"
                          "'b' > 'y'\n"
                          "'q' > 'z'\n";

struct Fixture : SessionFixture {
  Fixture() : SessionFixture(kTable, "abab\n") {}
  BreakpointMargin &margin() const { return *frame().tableView()->margin(); }
  bool checked(CommandId id) const {
    frame().updateCommandStates();
    return frame().action(id)->isChecked();
  }
  bool enabled(CommandId id) const {
    frame().updateCommandStates();
    return frame().action(id)->isEnabled();
  }
  QString settingsValue(const char *key) const {
    return IniFile(path("zavevuve.ini"))
        .readString(QStringLiteral("Settings"), QString::fromLatin1(key), QStringLiteral("-"));
  }
};

} // namespace

class TableMarginTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void columnsFollowTheViewMenuAndTheSettings() {
    Fixture f;
    QVERIFY(f.margin().columns().lineNumbers); // on by default
    QVERIFY(!f.margin().columns().hitCounts);
    QVERIFY(f.checked(CommandId::ViewLineNumbers));
    QVERIFY(!f.checked(CommandId::ViewHitCounts));
    f.exitAndStartAgain();
    // Untouched, the settings file gets no key of them.
    QCOMPARE(f.settingsValue("LineNumbers"), QStringLiteral("-"));
    QCOMPARE(f.settingsValue("HitCounts"), QStringLiteral("-"));

    f.frame().runCommand(CommandId::ViewLineNumbers);
    f.frame().runCommand(CommandId::ViewHitCounts);
    QVERIFY(!f.margin().columns().lineNumbers);
    QVERIFY(f.margin().columns().hitCounts);
    QVERIFY(!f.checked(CommandId::ViewLineNumbers));
    QVERIFY(f.checked(CommandId::ViewHitCounts));
    f.exitAndStartAgain();
    QCOMPARE(f.settingsValue("LineNumbers"), QStringLiteral("0"));
    QCOMPARE(f.settingsValue("HitCounts"), QStringLiteral("1"));
    QVERIFY(!f.margin().columns().lineNumbers);
    QVERIFY(f.margin().columns().hitCounts);
    // A new table's window shows the same.
    f.frame().runCommand(CommandId::NewVelTable);
    QVERIFY(f.margin().columns().hitCounts);
  }

  void aRunCountsAndClearHitCountsClears() {
    Fixture f;
    f.frame().runCommand(CommandId::ViewHitCounts);
    QVERIFY(!f.enabled(CommandId::ClearHitCounts));
    f.frame().runCommand(CommandId::Go);
    const HitCounts &counts = f.app->debugRun().hitCounts;
    QCOMPARE(counts.matches(1), std::uint64_t(2));
    QCOMPARE(counts.matches(2), std::uint64_t(2));
    QVERIFY(counts.neverMatched(3));
    QVERIFY2(f.margin().accessibleDescription().contains(
                 QStringLiteral("Hit counts: line 1: 2, line 2: 2, line 3: never matched.")),
             qPrintable(f.margin().accessibleDescription()));
    QVERIFY(f.enabled(CommandId::ClearHitCounts));

    // Two lines put above the rules take the counts down with them.
    EditView *table = f.view(WindowKind::Table);
    table->setTextCursor(QTextCursor(table->document()));
    QTest::keyClick(table, Qt::Key_Return);
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(counts.matches(3), std::uint64_t(2));
    QVERIFY(counts.neverMatched(5));
    QVERIFY(!counts.neverMatched(3));

    f.frame().runCommand(CommandId::ClearHitCounts);
    QVERIFY(counts.isEmpty());
    QVERIFY(!f.enabled(CommandId::ClearHitCounts));
    QVERIFY(!f.margin().accessibleDescription().contains(QStringLiteral("Hit counts")));
  }

  // Another table's window starts without the counts of the last one.
  void anotherTableStartsWithoutCounts() {
    Fixture f;
    f.frame().runCommand(CommandId::ViewHitCounts);
    f.frame().runCommand(CommandId::Go);
    QVERIFY(!f.app->debugRun().hitCounts.isEmpty());
    f.frame().runCommand(CommandId::NewVelTable);
    QVERIFY(f.app->debugRun().hitCounts.isEmpty());
    QVERIFY(!f.app->debugRun().hitCounts.holdsChange(1));
    QVERIFY(!f.margin().accessibleDescription().contains(QStringLiteral("Hit counts")));
  }
};

QTEST_MAIN(TableMarginTest)
#include "table_margin_test.moc"
