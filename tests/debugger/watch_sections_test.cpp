// The watch window's sections after its switches: groups by name with
// their numbers in the engine's trying order, the call chain of defines
// followed through the real engine's callbacks, and Watch All with the
// values changed since the previous stop marked; and reading the text
// back for the marks' colour and a double click on the chain.
#include "session/call_chain.h"
#include "session/table_names.h"
#include "session/table_outline.h"
#include "session/value_changes.h"
#include "session/watch_queries.h"
#include "session/watch_sections.h"
#include "velora.h"

#include <QHash>
#include <QSet>
#include <QTest>

namespace {

class FakeQueries : public WatchQueries {
public:
  QString groups = QStringLiteral("1 ");
  QHash<QString, QString> stores;
  QSet<QString> switchesOn;

  QString activeGroups() override { return groups; }
  QString activeStore() override { return QStringLiteral("none"); }
  std::optional<QString> storeContents(const QString &name) override { return stores.value(name); }
  std::optional<bool> switchIsSet(const QString &name) override {
    return switchesOn.contains(name);
  }
};

// What the engine's callbacks saw of the call chain and the groups.
struct Seen {
  const TableOutline *outline = nullptr;
  CallChain chain;
  std::vector<std::vector<int>> chains; // the chain's lines at every line callback
  QStringList groupSections;            // the groups section at every match
};
Seen *seen = nullptr;

std::vector<int> linesOf(const CallChain &chain) {
  std::vector<int> lines;
  for (const CallChain::Frame &frame : chain.innermostFirst()) {
    lines.push_back(frame.line);
  }
  return lines;
}

int32_t onMatch(TableHandle handle, int32_t line) {
  seen->chain.enterChange(line, *seen->outline);
  EngineWatchQueries queries(handle);
  ValueChanges changes;
  seen->groupSections << watchSectionsText({seen->outline, nullptr, {}, 1}, &queries, false,
                                           changes);
  return 1;
}

int32_t onLine(TableHandle, int32_t line) {
  seen->chain.reachLine(line, *seen->outline);
  seen->chains.push_back(linesOf(seen->chain));
  return 1;
}

Seen runThrough(const QByteArray &table, const QByteArray &input, const TableOutline &outline) {
  Seen result;
  result.outline = &outline;
  TableHandle handle = nullptr;
  if (VelLoadTableFromBuffer(table.constData(), &handle) != 0) {
    return result;
  }
  seen = &result;
  VelSetDebugCallbacks(handle, onMatch, onLine);
  char output[256];
  int32_t length = sizeof output;
  VelProcessBuffer(handle, input.constData(), int32_t(input.size()), output, &length);
  seen = nullptr;
  VelUnloadTable(handle);
  return result;
}

} // namespace

class WatchSectionsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // The numbers the compiler's name list gives group names.
  void groupNumbers_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("counted down from 1000")
        << QByteArray("group(main)\n'a' > 'b'\ngroup(sub)\n'c' > 'd'\n")
        << QStringList{"main", "sub"} << QList<int>{1000, 999};
    QTest::newRow("in the order first written")
        << QByteArray("begin > use(later)\ngroup(first)\n'a' > 'b'\ngroup(later)\n'c' > 'd'\n")
        << QStringList{"later", "first"} << QList<int>{1000, 999};
    QTest::newRow("a leading number is the number")
        << QByteArray("group(999)\n'a' > 'b'\ngroup(x)\n'c' > excl(y) incl(x)\ngroup(12abc)\n"
                      "'e' > 'f'\n")
        << QStringList{"999", "x", "y", "12abc"} << QList<int>{999, 1000, 998, 12};
  }
  void groupNumbers() {
    QFETCH(QByteArray, table);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, numbers);
    const TableOutline outline = TableOutline::fromTableText(table);
    for (int i = 0; i < names.size(); ++i) {
      QCOMPARE(outline.groupNumber(names[i]), std::optional<int>(numbers[i]));
    }
  }

  // The groups section through the engine: the active groups in the order
  // it tries them, each with its number, then the others; group 1 of the
  // changes before the first header by its number.
  void groupsInTryingOrder() {
    const QByteArray table = "'s' > use(sub, main)\n"
                             "group(main)\n'a' > 'b'\n"
                             "group(sub)\n'c' > 'd'\n"
                             "group(spare)\n'e' > 'f'\n";
    const TableOutline outline = TableOutline::fromTableText(table);
    const Seen result = runThrough(table, "sa", outline);
    QCOMPARE(result.groupSections.size(), 2);
    QCOMPARE(result.groupSections[0], QStringLiteral("\r\n======= Groups by Name =======\r\n"
                                                     "1: group 1, active, tried 1st\r\n"
                                                     "main: group 999, not active\r\n"
                                                     "sub: group 1000, not active\r\n"
                                                     "spare: group 998, not active\r\n"));
    QCOMPARE(result.groupSections[1], QStringLiteral("\r\n======= Groups by Name =======\r\n"
                                                     "sub: group 1000, active, tried 1st\r\n"
                                                     "main: group 999, active, tried 2nd\r\n"
                                                     "1: group 1, not active\r\n"
                                                     "spare: group 998, not active\r\n"));
  }

  // A stop two defines deep lists three lines, innermost first; returning
  // from each define takes its line off again.
  void callChainThroughTheEngine() {
    const QByteArray table = "'a' > do(outer) 'A'\n"          // 1
                             "define(outer) > 'o'\n"          // 2
                             "  do(inner) 'O'\n"              // 3
                             "  'p'\n"                        // 4
                             "define(inner) > 'i' do(leaf)\n" // 5
                             "define(leaf) > 'l'\n";          // 6
    const TableOutline outline = TableOutline::fromTableText(table);
    const Seen result = runThrough(table, "a", outline);
    const std::vector<std::vector<int>> expected{{2, 1}, {3, 1}, {5, 3, 1}, {6, 5, 3, 1},
                                                 {3, 1}, {4, 1}, {1}};
    QCOMPARE(result.chains, expected);
    QCOMPARE(outline.defineName(outline.defineAt(3)), QStringLiteral("outer"));
  }

  // The chain as the watch window lists it, and a double click on one of
  // its lines leads to that table line.
  void chainSectionAndItsTargets() {
    const QByteArray table = "endfile > do(report)\n"
                             "define(report) > 'r' do(lineend)\n"
                             "define(lineend) >   incr(lines)\n";
    const TableOutline outline = TableOutline::fromTableText(table);
    FakeQueries queries;
    ValueChanges changes;
    const QString text = watchSectionsText({&outline, nullptr, {{3, 1}, {2, 0}, {1, -1}}, 1},
                                           &queries, false, changes);
    QVERIFY2(text.endsWith(QStringLiteral("======= Call Chain =======\r\n"
                                          "Line 3: define(lineend) > incr(lines)\r\n"
                                          "Line 2: define(report) > 'r' do(lineend)\r\n"
                                          "Line 1: endfile > do(report)\r\n")),
             qPrintable(text));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const int first = int(lines.indexOf(QStringLiteral("======= Call Chain ======="))) + 1;
    QCOMPARE(callChainTarget(lines, first), std::optional<int>(3));
    QCOMPARE(callChainTarget(lines, first + 2), std::optional<int>(1));
    QCOMPARE(callChainTarget(lines, first - 1), std::nullopt);
    QCOMPARE(callChainTarget(lines, 1), std::nullopt); // a group line
  }

  // Watch All: every store and switch of the table; a value that changed
  // since the previous stop is marked, also at the first stop against the
  // values a run starts with; a second refresh at the same stop keeps the
  // marks; no run shows only the heading.
  void watchAllMarksChanges() {
    TableNames names;
    names.addStore(QStringLiteral("total"));
    names.addStore(QStringLiteral("count"));
    names.addSwitch(QStringLiteral("done"));
    FakeQueries queries;
    queries.stores = {{QStringLiteral("total"), QStringLiteral("1")}};
    ValueChanges changes;
    const auto text = [&](int stop) {
      return watchSectionsText({nullptr, &names, {}, stop}, &queries, true, changes);
    };
    QCOMPARE(text(1), QStringLiteral("\r\n======= All Stores =======\r\n"
                                     "count = \"\"\r\n"
                                     "* total = \"1\"\r\n"
                                     "\r\n======= All Switches =======\r\n"
                                     "done = Off\r\n"));
    queries.stores.insert(QStringLiteral("count"), QStringLiteral("a\nb"));
    queries.switchesOn.insert(QStringLiteral("done"));
    const QString second = text(2);
    QCOMPARE(second, QStringLiteral("\r\n======= All Stores =======\r\n"
                                    "* count = \"a\\nb\"\r\n"
                                    "total = \"1\"\r\n"
                                    "\r\n======= All Switches =======\r\n"
                                    "* done = On\r\n"));
    QCOMPARE(text(2), second);
    const QStringList lines = second.split(QStringLiteral("\r\n"));
    QCOMPARE(changedLines(lines), (std::vector<int>{2, 6}));
    QCOMPARE(watchSectionsText({nullptr, &names, {}, 0}, nullptr, true, changes),
             QStringLiteral("\r\n======= All Stores and Switches =======\r\n"
                            "Shown while a run stands still.\r\n"));
    // The next run starts afresh: every value unlike a run's start is marked.
    QCOMPARE(text(1).count(QStringLiteral("* ")), 3);
  }

  // A "* " outside Watch All's sections (a watched store's value) is no
  // mark.
  void marksOnlyInWatchAll() {
    const QStringList lines{"======= Stores =======", "* x = \"\"",
                            "======= All Stores =======", "* y = \"1\""};
    QCOMPARE(changedLines(lines), std::vector<int>{3});
  }
};

QTEST_GUILESS_MAIN(WatchSectionsTest)
#include "watch_sections_test.moc"
