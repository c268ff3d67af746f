// A breakpoint's condition: its text both ways (and the texts it refuses),
// its test against the engine's answers, and the conditions kept with the
// breakpoints: moved by edits, dropped with their breakpoint, and their
// own section of the profile, which a table without conditions never
// writes.
#include "platform/ini_file.h"
#include "session/breakpoint_condition.h"
#include "session/breakpoints.h"
#include "session/watch_queries.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <QTest>
#include <map>

namespace {

// The engine as a condition sees it: a few stores and switches.
class FakeEngine : public WatchQueries {
public:
  std::map<QString, QString> stores;
  std::map<QString, bool> switches;
  QString activeGroups() override { return QString(); }
  QString activeStore() override { return QString(); }
  std::optional<QString> storeContents(const QString &name) override {
    // A missing store gives an empty optional, an empty store gives an empty string. The rows for
    // "nope" and "empty" depend on that difference.
    const auto found = stores.find(name);
    return found == stores.end() ? std::nullopt : std::optional<QString>(found->second);
  }
  std::optional<bool> switchIsSet(const QString &name) override {
    // The same distinction for switches: one that is clear answers false, one that is missing
    // answers nothing, and "switch off" must hold for the first but not for the second.
    const auto found = switches.find(name);
    return found == switches.end() ? std::nullopt : std::optional<bool>(found->second);
  }
};

using Condition = BreakpointCondition;

} // namespace

// The macro specializes a Qt template, so it has to stand outside any namespace and ahead of the
// first addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(BreakpointCondition)

class BreakpointConditionTest : public QObject {
  Q_OBJECT
  QTemporaryDir folder;
  QString path() const { return folder.filePath(QStringLiteral("table.vdp")); }

private Q_SLOTS:
  // Qt Test calls init before every test function and every data row, so no test sees a profile
  // left by the one before. Removing a file that does not exist merely returns false.
  void init() { QFile::remove(path()); }

  void textBothWays_data() {
    QTest::addColumn<BreakpointCondition>("condition");
    QTest::addColumn<QString>("text");
    QTest::newRow("store equals") << Condition::storeEquals("total", "ab c")
                                  << "store total = \"ab c\"";
    QTest::newRow("store contains")
        << Condition::storeContains("w", "x") << "store w contains \"x\"";
    // The text a"b\c, line feed, d, tab, e has 9 characters. Four of them are written as a
    // backslash and a second character, which makes 13 between the quotes.
    QTest::newRow("quotes, backslashes and line ends")
        << Condition::storeEquals("s", "a\"b\\c\nd\te") << "store s = \"a\\\"b\\\\c\\nd\\te\"";
    QTest::newRow("empty text") << Condition::storeEquals("s", "") << "store s = \"\"";
    QTest::newRow("switch on") << Condition::switchOn("done") << "switch done on";
    QTest::newRow("switch off") << Condition::switchOff("done") << "switch done off";
    QTest::newRow("after hits") << Condition::afterHits(3) << "after 3 hits";
    // One hit is written in the singular, and parse must accept that form as well as the plural.
    QTest::newRow("after one hit") << Condition::afterHits(1) << "after 1 hit";
    // The equals sign belongs to the name here; in a switch condition it separates nothing.
    QTest::newRow("a name of any letters") << Condition::switchOn(QString::fromUtf8("Zähler=1"))
                                           << QString::fromUtf8("switch Zähler=1 on");
  }
  void textBothWays() {
    QFETCH(BreakpointCondition, condition);
    QFETCH(QString, text);
    QCOMPARE(condition.format(), text);
    const std::optional<Condition> parsed = Condition::parse(text);
    // A failed QVERIFY leaves the slot, so the next line never dereferences an empty optional.
    QVERIFY(parsed);
    QVERIFY(*parsed == condition);
  }

  void refusedTexts_data() {
    // The texts cover parts left out, contents without quotes or without the closing one, a bare
    // quote inside, an unknown escape, words after the end, a wrong word for the comparison, the
    // state or the unit, and a count that is negative or no number.
    QTest::addColumn<QString>("text");
    for (const char *text :
         {"", "store", "store s", "store s = abc", "store s = \"abc", "store s = \"a\"b\"",
          "store s = \"a\\qb\"", "store s = \"a\" extra", "store s equals \"a\"", "switch s",
          "switch s maybe", "switch s on extra", "switch (s) on", "after hits", "after -1 hits",
          "after 3", "after 3 times", "after x hits", "breakpoint 3"}) {
      // The first text is empty and would give its row a blank name, so it gets a readable one.
      QTest::newRow(*text ? text : "(empty)") << QString::fromUtf8(text);
    }
  }
  void refusedTexts() {
    QFETCH(QString, text);
    QVERIFY(!Condition::parse(text));
  }

  void holdsAgainstTheEngine_data() {
    QTest::addColumn<BreakpointCondition>("condition");
    // The number of the current hit, counted from 1. The store and switch rows pass 1 because
    // their outcome is meant to come from the engine.
    QTest::addColumn<int>("hit");
    QTest::addColumn<bool>("holds");
    QTest::newRow("equal contents") << Condition::storeEquals("s", "ab") << 1 << true;
    QTest::newRow("other contents") << Condition::storeEquals("s", "a") << 1 << false;
    QTest::newRow("contained text") << Condition::storeContains("s", "b") << 1 << true;
    QTest::newRow("text not contained") << Condition::storeContains("s", "ba") << 1 << false;
    QTest::newRow("an empty store equals the empty text")
        << Condition::storeEquals("empty", "") << 1 << true;
    // Every text contains the empty text, so false can come only from the store being missing.
    QTest::newRow("a store the table lacks") << Condition::storeContains("nope", "") << 1 << false;
    QTest::newRow("switch on, set") << Condition::switchOn("up") << 1 << true;
    QTest::newRow("switch on, clear") << Condition::switchOn("down") << 1 << false;
    QTest::newRow("switch off, clear") << Condition::switchOff("down") << 1 << true;
    QTest::newRow("switch off, set") << Condition::switchOff("up") << 1 << false;
    // A missing switch is not the same as one that is off, so even "off" does not hold.
    QTest::newRow("a switch the table lacks") << Condition::switchOff("nope") << 1 << false;
    // The hit must exceed the count: with 2, hit 2 is too early and hit 3 holds; with 0, the first
    // hit already does.
    QTest::newRow("after 2 hits, hit 2") << Condition::afterHits(2) << 2 << false;
    QTest::newRow("after 2 hits, hit 3") << Condition::afterHits(2) << 3 << true;
    QTest::newRow("after 0 hits, hit 1") << Condition::afterHits(0) << 1 << true;
  }
  void holdsAgainstTheEngine() {
    QFETCH(BreakpointCondition, condition);
    QFETCH(int, hit);
    QFETCH(bool, holds);
    FakeEngine engine;
    engine.stores = {{"s", "ab"}, {"empty", ""}};
    engine.switches = {{"up", true}, {"down", false}};
    QCOMPARE(condition.holds(engine, hit), holds);
  }

  // A condition lives and dies with its breakpoint, and moves with it.
  void conditionsFollowTheirBreakpoints() {
    Breakpoints points;
    points.setCondition(10, Condition::afterHits(2));
    QVERIFY(points.isSet(10)); // a condition brings its breakpoint
    points.setCondition(20, Condition::switchOn("x"));
    points.shift(5, 2); // two lines inserted above both
    QVERIFY(points.condition(12) && points.condition(22));
    QVERIFY(!points.condition(10));
    points.shift(12, -1); // the line of the first removed
    QVERIFY(!points.isSet(12) && !points.condition(12));
    QCOMPARE(points.condition(21)->format(), QStringLiteral("switch x on"));
    points.setCondition(21, std::nullopt); // the breakpoint stays, plain
    QVERIFY(points.isSet(21) && !points.condition(21));
    points.setCondition(21, Condition::switchOff("x"));
    QCOMPARE(points.clear(21), 1);
    // Setting the line again would bring the old condition back to light if clear had removed just
    // the breakpoint.
    points.set(21);
    QVERIFY(!points.condition(21)); // cleared with its breakpoint
    points.setCondition(30, Condition::afterHits(1));
    points.clearAll();
    QVERIFY(points.conditions().empty());
  }

  // The profile of a debugger that knows no conditions reads as before
  // and is written back byte for byte.
  void profileWithoutConditionsIsWrittenBackUnchanged() {
    // CRLF line ends and two sections that do not belong to breakpoints: all of it has to survive
    // the round trip.
    const QByteArray profile = "[BreakPoints]\r\nBreakPoint1=3\r\nBreakPoint2=12\r\n"
                               "[Stores]\r\nStore1=total\r\n[Switches]\r\nSwitch1=done\r\n";
    writeText(path(), profile);
    Breakpoints points;
    {
      const IniFile file(path());
      points.readProfile(file);
    }
    // The parentheses keep the comma inside the braces from being taken as one between macro
    // arguments.
    QCOMPARE(points.lines(), (std::vector<int>{3, 12}));
    QVERIFY(points.conditions().empty());
    {
      // The block ends the life of the IniFile before the file's bytes are compared.
      IniFile file(path());
      points.writeProfile(file);
    }
    QCOMPARE(fileText(path()), profile);
  }

  void conditionsHaveASectionOfTheirOwn() {
    const QByteArray before = "[BreakPoints]\nBreakPoint1=3\nBreakPoint2=12\nBreakPoint3=40\n"
                              "[Stores]\nStore1=total\n";
    writeText(path(), before);
    Breakpoints points;
    points.readProfile(IniFile(path()));
    points.setCondition(40, Condition::storeContains("total", "a \"b\""));
    points.setCondition(3, Condition::afterHits(5));
    {
      IniFile file(path());
      points.writeProfile(file);
    }
    QCOMPARE(fileText(path()), before + "\n[BreakPointConditions]\nCondition1=3 after 5 hits\n"
                                        "Condition2=40 store total contains \"a \\\"b\\\"\"\n");
    Breakpoints again;
    // A second object starts empty, so what it holds afterwards came from the file alone.
    again.readProfile(IniFile(path()));
    QCOMPARE(again.lines(), (std::vector<int>{3, 12, 40}));
    QCOMPARE(again.conditions().lines(), (std::vector<int>{3, 40}));
    QVERIFY(*again.condition(40) == *points.condition(40));
    // Fewer conditions leave no stale keys; none at all leave the section's
    // header only.
    again.setCondition(40, std::nullopt);
    {
      IniFile file(path());
      again.writeProfile(file);
    }
    // The match runs to the end of the file, so a Condition2 left over from the first writing
    // would make it fail.
    QVERIFY(fileText(path()).endsWith("[BreakPointConditions]\nCondition1=3 after 5 hits\n"));
  }

  // Hand-edited keys: a condition that does not read, or stands on a line
  // without a breakpoint, is passed over; reading ends at a missing key.
  void unreadableConditionsArePassedOver() {
    writeText(path(), "[BreakPoints]\nBreakPoint1=3\nBreakPoint2=7\n"
                      "[BreakPointConditions]\nCondition1=3 switch on\nCondition2=5 after 1 hit\n"
                      "Condition3=7 switch s on\nCondition5=3 after 2 hits\n");
    Breakpoints points;
    points.readProfile(IniFile(path()));
    QCOMPARE(points.conditions().lines(), std::vector<int>{7});
    // Unlike setCondition, reading a condition from the profile does not create the breakpoint it
    // names.
    QVERIFY(!points.isSet(5));
  }
};

// Nothing here needs a window, so this macro creates a QCoreApplication and the test runs without
// a display.
QTEST_GUILESS_MAIN(BreakpointConditionTest)
#include "breakpoint_condition_test.moc"
