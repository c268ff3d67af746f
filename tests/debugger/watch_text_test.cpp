// The watch text (idle, at a stop through a fake, and from the real engine
// inside its callbacks), the line numbers of its parts, Delete Watch's
// decision and enabling, and the watched names in the profile.
#include "platform/ini_file.h"
#include "session/delete_watch_decision.h"
#include "session/table_names.h"
#include "session/watch_text.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A run standing still, with the answers a test chose.
class FakeQueries : public WatchQueries {
public:
  QString groups = QStringLiteral("main sub ");
  QString store = QStringLiteral("none");
  QHash<QString, QString> stores; // the table's stores and their contents
  QSet<QString> switches;         // the table's switches
  QSet<QString> switchesOn;

  QString activeGroups() override { return groups; }
  QString activeStore() override { return store; }
  std::optional<QString> storeContents(const QString &name) override {
    if (!stores.contains(name)) {
      return std::nullopt;
    }
    return stores.value(name);
  }
  std::optional<bool> switchIsSet(const QString &name) override {
    if (!switches.contains(name)) {
      return std::nullopt;
    }
    return switchesOn.contains(name);
  }
};

// Numbering starts at 1: names(2, "store") gives store1 and store2, and a count of 0 gives an
// empty list.
QStringList names(int count, const QString &stem) {
  QStringList list;
  for (int i = 1; i <= count; ++i) {
    list << stem + QString::number(i);
  }
  return list;
}

// What the engine's callbacks saw: the watch text at the first line
// callback and at the first match callback.
struct EngineStops {
  TableNames names;
  QStringList stores;
  QStringList switches;
  QString atFirstLine;
  QString atFirstMatch;
};
// The callbacks receive only a handle and a number, so they find their results through this
// pointer. They use it unchecked, so it has to point at a live EngineStops for the whole of
// VelProcessBuffer.
EngineStops *engineStops = nullptr;

int32_t onLine(TableHandle handle, int32_t) {
  if (engineStops->atFirstLine.isEmpty()) {
    EngineWatchQueries queries(handle, &engineStops->names);
    engineStops->atFirstLine = watchText(engineStops->stores, engineStops->switches, &queries);
  }
  return 1;
}

int32_t onMatch(TableHandle handle, int32_t) {
  if (engineStops->atFirstMatch.isEmpty()) {
    EngineWatchQueries queries(handle, &engineStops->names);
    engineStops->atFirstMatch = watchText(engineStops->stores, engineStops->switches, &queries);
  }
  return 1;
}

} // namespace

class WatchTextTest : public QObject {
  Q_OBJECT
  QTemporaryDir folder;

private Q_SLOTS:
  // Null queries stand for no run. The watched names are still listed, each with a sentence in
  // place of its value. The wording has a small "currently", where the QuickWatch line has
  // "Currently".
  void idleText() {
    QCOMPARE(watchText({QStringLiteral("total")}, {QStringLiteral("done")}, nullptr),
             QStringLiteral("======= Active Groups =======\r\n"
                            "No active groups. Not currently running."
                            "\r\n\r\n======= Active Store =======\r\n"
                            "No active store. Not currently running."
                            "\r\n\r\n======= Stores =======\r\n"
                            "total = Store cannot be displayed. Not currently running.\r\n"
                            "\r\n======= Switches =======\r\n"
                            "done = Switch cannot be displayed. Not currently running.\r\n"));
  }

  void textAtAStop_data() {
    QTest::addColumn<QString>("groups");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QStringList>("stores");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("expected");
    QTest::newRow("before the begin section, nothing watched")
        << "begin statement"
        << "none" << QStringList() << QStringList()
        << "======= Active Groups =======\r\nbegin statement"
           "\r\n\r\n======= Active Store =======\r\nnone"
           "\r\n\r\n======= Stores =======\r\n"
           "\r\n======= Switches =======\r\n";
    QTest::newRow("stores, names the table lacks, switches on and off")
        << "main sub "
        << "total" << QStringList{"total", "empty", "unknown"}
        << QStringList{"done", "other", "unknown"}
        << "======= Active Groups =======\r\nmain sub "
           "\r\n\r\n======= Active Store =======\r\ntotal"
           "\r\n\r\n======= Stores =======\r\n"
           "total = \"12\"\r\nempty = \"\"\r\nunknown = (not in the table)\r\n"
           "\r\n======= Switches =======\r\n"
           "done = On\r\nother = Off\r\nunknown = (not in the table)\r\n";
    QTest::newRow("quotes and control characters escaped")
        << "main "
        << "none" << QStringList{"quoted"} << QStringList()
        << "======= Active Groups =======\r\nmain "
           "\r\n\r\n======= Active Store =======\r\nnone"
           "\r\n\r\n======= Stores =======\r\n"
           "quoted = \"say \\\"hi\\\"\\r\\n\\tend\\\\\\x1B\\x7F\\u2028\"\r\n"
           "\r\n======= Switches =======\r\n";
  }
  void textAtAStop() {
    QFETCH(QString, groups);
    QFETCH(QString, store);
    QFETCH(QStringList, stores);
    QFETCH(QStringList, switches);
    QFETCH(QString, expected);
    FakeQueries queries;
    queries.groups = groups;
    queries.store = store;
    queries.stores = {
        {QStringLiteral("total"), QStringLiteral("12")},
        {QStringLiteral("empty"), QString()},
        {QStringLiteral("quoted"), QStringLiteral("say \"hi\"\r\n\tend\\\x1b\x7f\u2028")}};
    queries.switches = {QStringLiteral("done"), QStringLiteral("other")};
    queries.switchesOn = {QStringLiteral("done")};
    QCOMPARE(watchText(stores, switches, &queries), expected);
  }

  void partsStandOnTheirLines_data() {
    QTest::addColumn<int>("storeCount");
    QTest::addColumn<int>("switchCount");
    QTest::newRow("nothing watched") << 0 << 0;
    QTest::newRow("two stores, one switch") << 2 << 1;
    QTest::newRow("switches only") << 0 << 2;
  }
  void partsStandOnTheirLines() {
    QFETCH(int, storeCount);
    QFETCH(int, switchCount);
    const QStringList stores = names(storeCount, QStringLiteral("store"));
    const QStringList switches = names(switchCount, QStringLiteral("switch"));
    FakeQueries queries;
    for (const QString &name : stores) {
      queries.stores.insert(name, QString());
    }
    queries.switches = QSet<QString>(switches.begin(), switches.end());
    const QStringList lines = watchText(stores, switches, &queries).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.at(activeGroupsLine()), QStringLiteral("main sub "));
    QCOMPARE(lines.at(activeStoreLine()), QStringLiteral("none"));
    for (int i = 0; i < storeCount; ++i) {
      QCOMPARE(lines.at(firstStoreLine() + i), stores.at(i) + QStringLiteral(" = \"\""));
    }
    QCOMPARE(lines.at(switchesHeadingLine(storeCount) - 1), QString());
    QCOMPARE(lines.at(switchesHeadingLine(storeCount)), QStringLiteral("======= Switches ======="));
    for (int i = 0; i < switchCount; ++i) {
      QCOMPARE(lines.at(firstSwitchLine(storeCount) + i),
               switches.at(i) + QStringLiteral(" = Off"));
    }
    QCOMPARE(lines.size(), firstSwitchLine(storeCount) + switchCount + 1);
  }

  // In the begin section the groups are not chosen yet; at the first match
  // the begin section has filled stores and set a switch.
  void textFromTheEngine() {
    const QByteArray longStore(250, 'b');
    const QByteArray table = "begin > store(total) '12' endstore\n"
                             "  store(long) '" +
                             longStore.left(125) + "' '" + longStore.mid(125) +
                             "' endstore\n"
                             "  store(cut) '" +
                             QByteArray(198, 'c') +
                             "\xc3\xa9' endstore\n"
                             "  set(done) use(main)\n"
                             "group(main)\n"
                             "'a' > 'x'\n";
    TableHandle handle = nullptr;
    QCOMPARE(VelLoadTableFromBuffer(table.constData(), &handle), 0);
    EngineStops stops;
    stops.names = TableNames::fromTableText(table);
    stops.stores = QStringList{"total", "long", "cut", "unknown"};
    stops.switches = QStringList{"done", "unknown"};
    engineStops = &stops;
    QCOMPARE(VelSetDebugCallbacks(handle, onMatch, onLine), 0);
    char output[64] = {};
    int32_t outputLength = sizeof output;
    const int32_t result = VelProcessBuffer(handle, "a", 1, output, &outputLength);
    engineStops = nullptr;
    VelUnloadTable(handle);
    QCOMPARE(result, 0);

    QCOMPARE(stops.atFirstLine.section(QStringLiteral("\r\n"), 0, 4),
             QStringLiteral("======= Active Groups =======\r\nbegin statement\r\n\r\n"
                            "======= Active Store =======\r\nnone"));
    const QString expectedAtMatch = QStringLiteral("======= Active Groups =======\r\nmain "
                                                   "\r\n\r\n======= Active Store =======\r\nnone"
                                                   "\r\n\r\n======= Stores =======\r\n"
                                                   "total = \"12\"\r\n"
                                                   "long = \"") +
                                    QString(199, u'b') + QStringLiteral("\"\r\ncut = \"") +
                                    QString(198, u'c') +
                                    QStringLiteral("\"\r\nunknown = (not in the table)\r\n"
                                                   "\r\n======= Switches =======\r\n"
                                                   "done = On\r\nunknown = (not in the table)\r\n");
    QCOMPARE(stops.atFirstMatch, expectedAtMatch);
  }

  // The kind of a name as the table's text uses it.
  void namesOfTheTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind"); // -1 none, else WatchKind
    const int store = int(WatchKind::Store);
    const int switchKind = int(WatchKind::Switch);
    QTest::newRow("stored in the begin section") << "total" << store;
    QTest::newRow("only read") << "seen" << store;
    QTest::newRow("counted") << "n" << store;
    QTest::newRow("on a search side") << "vowels" << store;
    QTest::newRow("set") << "done" << switchKind;
    QTest::newRow("only tested") << "flag" << switchKind;
    QTest::newRow("cleared in a define") << "off" << switchKind;
    QTest::newRow("used as both") << "twice" << -1;
    QTest::newRow("a group name") << "main" << -1;
    QTest::newRow("letter case counts") << "Total" << -1;
    QTest::newRow("only in a comment") << "commented" << -1;
  }
  void namesOfTheTable() {
    QFETCH(QString, name);
    QFETCH(int, kind);
    const TableNames names =
        TableNames::fromTableText("begin > store(total) 'x' endstore set(twice) use(main)\n"
                                  "group(main)\n"
                                  "any(vowels) 'a' > out(seen) incr(n) set(done) store(twice)\n"
                                  "'b' > if(flag) do(stop) endif c store(commented)\n"
                                  "define(stop) > clear(off)\n");
    const std::optional<WatchKind> found = names.kindOf(name);
    QCOMPARE(found ? int(*found) : -1, kind);
  }

  // Names are compared with case, so total and Total are two entries. The return value tells
  // whether the list changed: adding a name twice or removing one that is gone gives false.
  void namesAreListedOnce() {
    QStringList list;
    QVERIFY(addWatchedName(list, QStringLiteral("total")));
    QVERIFY(!addWatchedName(list, QStringLiteral("total")));
    QVERIFY(addWatchedName(list, QStringLiteral("Total")));
    QCOMPARE(list, (QStringList{"total", "Total"}));
    QVERIFY(removeWatchedName(list, QStringLiteral("total")));
    QVERIFY(!removeWatchedName(list, QStringLiteral("total")));
    QCOMPARE(list, QStringList{"Total"});
  }

  // The watch text of two stores (a, b) and one switch (c).
  void deleteWatchDecision_data() {
    QTest::addColumn<QString>("lineText");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("result"); // the name, or the message
    // The actions travel through the data table as plain int, which Qt's meta-type system already
    // knows.
    const int refuse = int(DeleteWatchDecision::Action::Refuse);
    const int store = int(DeleteWatchDecision::Action::RemoveStore);
    const int switchAction = int(DeleteWatchDecision::Action::RemoveSwitch);
    const int nothing = int(DeleteWatchDecision::Action::Nothing);
    const QString afterLast = QStringLiteral(
        "Could not delete watch entry (maybe cursor is after last watch window entry)!");
    const QString noEntry =
        QStringLiteral("Could not delete watch entry (no watched entry on crrent line)!");
    // The name is the part of the line before " = ", and the line number tells whether it belongs
    // to a store or a switch.
    QTest::newRow("first store") << "a = \"1\"" << 7 << store << "a";
    QTest::newRow("second store") << "b = Store cannot be displayed." << 8 << store << "b";
    QTest::newRow("switch") << "c = On" << 11 << switchAction << "c";
    // Empty text is refused with the after-last message even here, on the line between the stores
    // and the Switches heading.
    QTest::newRow("empty line") << "" << 9 << refuse << afterLast;
    QTest::newRow("after the last switch") << "" << 12 << refuse << afterLast;
    // This line has text but nothing before " = ", which gets the other message.
    QTest::newRow("empty name") << " = \"\"" << 7 << refuse << noEntry;
    QTest::newRow("switches heading") << "======= Switches =======" << 10 << nothing << "";
    QTest::newRow("groups answer") << "main sub " << 1 << nothing << "";
    // The " = " begins only after 140 characters, and such a line is refused with the same message
    // as an empty one.
    QTest::newRow("blank beyond 140 characters")
        << QString(140, u'x') + QStringLiteral(" = On") << 11 << refuse << afterLast;
  }
  void deleteWatchDecision() {
    QFETCH(QString, lineText);
    QFETCH(int, line);
    QFETCH(int, action);
    QFETCH(QString, result);
    const DeleteWatchDecision decision = decideDeleteWatch(lineText, line, 2);
    QCOMPARE(int(decision.action), action);
    // For a refusal the result column holds the message, otherwise the name, which has to be empty
    // when the action is Nothing.
    QCOMPARE(action == int(DeleteWatchDecision::Action::Refuse) ? decision.message : decision.name,
             result);
  }

  // Two stores and one switch: lines 7, 8 and 11 hold watched names.
  void deleteWatchEnabling_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("groups heading") << 0 << false;
    QTest::newRow("groups answer") << 1 << false;
    QTest::newRow("empty line before a heading") << 2 << false;
    QTest::newRow("stores heading") << 6 << false;
    QTest::newRow("first store") << 7 << true;
    QTest::newRow("last store") << 8 << true;
    QTest::newRow("empty line after the stores") << 9 << false;
    QTest::newRow("switches heading") << 10 << false;
    QTest::newRow("switch") << 11 << true;
    QTest::newRow("after the last switch") << 12 << false;
  }
  void deleteWatchEnabling() {
    QFETCH(int, line);
    QFETCH(bool, enabled);
    QCOMPARE(deleteWatchEnabled(line, 2, 1), enabled);
  }

  void profileKeeps127OfEachList() {
    const QString path = folder.filePath(QStringLiteral("many.vdp"));
    IniFile profile(path);
    const QStringList stores = names(130, QStringLiteral("s"));
    QVERIFY(writeWatches(profile, stores, {QStringLiteral("on")}));
    // Writing does not cut the list: entry 130 is in the profile. The limit applies on reading,
    // which returns s1 to s127.
    QCOMPARE(profile.readString(QStringLiteral("Stores"), QStringLiteral("Store130")),
             QStringLiteral("s130"));

    QStringList readStores;
    QStringList readSwitches;
    // A second IniFile on the same path makes the names come from what was written, not from the
    // first object's state.
    readWatches(IniFile(path), readStores, readSwitches);
    QCOMPARE(readStores, stores.mid(0, 127));
    QCOMPARE(readSwitches, QStringList{"on"});
  }

  void profileWritesStoresFirstAndDeletesLeftKeys() {
    const QString path = folder.filePath(QStringLiteral("shorter.vdp"));
    IniFile profile(path);
    QVERIFY(writeWatches(profile, names(5, QStringLiteral("s")), names(3, QStringLiteral("w"))));
    // The shorter lists have to remove Store3 to Store5 and all three switch keys, or the next
    // reading would bring the old names back. The emptied Switches section keeps its heading.
    QVERIFY(writeWatches(profile, names(2, QStringLiteral("s")), {}));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("[Stores]\nStore1=s1\nStore2=s2\n\n[Switches]\n"));
  }

  // Reading stops at an empty or missing value and adds to the lists.
  void profileReadingStops() {
    const QString path = folder.filePath(QStringLiteral("gaps.vdp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Switch2 is missing, so Switch3 is not reached. Store1 is already in the list and is not
    // added again, Store2 is added, and the empty Store3 ends the reading before Store4.
    file.write("[Switches]\nSwitch1=w1\nSwitch3=w3\n[Stores]\nStore1=old\nStore2=s2\n"
               "Store3=\nStore4=s4\n");
    // Closing flushes the buffered text, so that readWatches finds it in the file.
    file.close();
    QStringList stores{"old"};
    QStringList switches;
    readWatches(IniFile(path), stores, switches);
    QCOMPARE(stores, (QStringList{"old", "s2"}));
    QCOMPARE(switches, QStringList{"w1"});
  }

  void emptyNameEndsTheListNextTime() {
    const QString path = folder.filePath(QStringLiteral("empty.vdp"));
    IniFile profile(path);
    // An empty name is written without complaint as the second store. On reading it ends the list,
    // so b, the third, does not come back.
    QVERIFY(writeWatches(profile, {QStringLiteral("a"), QString(), QStringLiteral("b")}, {}));
    QStringList stores;
    QStringList switches;
    readWatches(IniFile(path), stores, switches);
    QCOMPARE(stores, QStringList{"a"});
  }
};

// No widgets are used here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(WatchTextTest)
#include "watch_text_test.moc"
