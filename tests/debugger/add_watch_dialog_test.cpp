// The Add Watch and QuickWatch dialogs, driven without exec: their
// controls, the list a name goes to, QuickWatch's line, and the buttons.
#include "windows/add_watch_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// A run standing still with a store total of "12", a store lines of two
// lines, the switch done on and other off; the table has no other names.
class StoppedRun : public WatchQueries {
public:
  // No expected text in these tests contains this answer or the next one; they are here because
  // the interface asks for them.
  QString activeGroups() override { return QStringLiteral("main "); }
  QString activeStore() override { return QStringLiteral("none"); }
  // An empty optional means the table has no such store, which the dialog must report differently
  // from a store with contents.
  std::optional<QString> storeContents(const QString &name) override {
    if (name == QLatin1String("total")) {
      return QStringLiteral("12");
    }
    if (name == QLatin1String("lines")) {
      // A real line feed and real quote characters, so that the QuickWatch rows can check that
      // both come out escaped.
      return QStringLiteral("one\n\"two\"");
    }
    return std::nullopt;
  }
  std::optional<bool> switchIsSet(const QString &name) override {
    // Unknown names must leave here first: the comparison below would answer false for them, and a
    // switch the table lacks would read as Off.
    if (name != QLatin1String("done") && name != QLatin1String("other")) {
      return std::nullopt;
    }
    return name == QLatin1String("done");
  }
};

// A table with the store total, the switch done, and twice used as both.
TableNames tableNames() {
  TableNames names;
  names.addStore(QStringLiteral("total"));
  names.addSwitch(QStringLiteral("done"));
  // The same name goes in under both kinds, so looking it up cannot settle which list it belongs
  // to.
  names.addStore(QStringLiteral("twice"));
  names.addSwitch(QStringLiteral("twice"));
  return names;
}

// The texts come in the order findChildren walks the object tree, not by place on the screen, so
// the expected list depends on the order in which the labels were added to their parent.
QStringList labelTexts(const QWidget &dialog) {
  QStringList texts;
  for (const QLabel *label : dialog.findChildren<QLabel *>()) {
    texts << label->text();
  }
  return texts;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot of the same name then runs once per row, fetching its columns by name.
class WatchDialogsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void addWatchControls() {
    const TableNames names;
    AddWatchDialog dialog(names);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Watch"));
    QCOMPARE(labelTexts(dialog), (QStringList{"&Variable Name:", "VariableType:"}));
    // The controls carry their numbers as object names. Comparing pointers shows that the accessor
    // and the number lead to the same widget.
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("1032")), dialog.nameField());
    QCOMPARE(dialog.findChild<QRadioButton *>(QStringLiteral("1033"))->text(),
             QStringLiteral("S&witch"));
    QCOMPARE(dialog.findChild<QRadioButton *>(QStringLiteral("1034"))->text(),
             QStringLiteral("S&tore"));
    QCOMPARE(dialog.name(), QString());
    QCOMPARE(dialog.choice(), AddWatchChoice::None);
  }

  // The kind chosen holds; without a choice the table's use of the name
  // decides, and where it does not OK waits for the choice.
  void addWatchChoosesTheList_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("clicked"); // 0 none, 1033 or 1034
    QTest::addColumn<int>("kind");    // -1 none (OK disabled), else WatchKind
    const int store = int(WatchKind::Store);
    const int switchKind = int(WatchKind::Switch);
    // The table lacks this name, so the click alone decides. The leading space must come back from
    // name() untrimmed.
    QTest::newRow("Store chosen") << " My total" << 1034 << store;
    QTest::newRow("Switch chosen over the table") << "total" << 1033 << switchKind;
    QTest::newRow("no choice, a store of the table") << "total" << 0 << store;
    QTest::newRow("no choice, a switch of the table") << "done" << 0 << switchKind;
    QTest::newRow("no choice, a name the table lacks") << "nothing" << 0 << -1;
    QTest::newRow("no choice, a name used as both") << "twice" << 0 << -1;
    QTest::newRow("no choice, no name") << "" << 0 << -1;
  }
  void addWatchChoosesTheList() {
    QFETCH(QString, name);
    QFETCH(int, clicked);
    QFETCH(int, kind);
    const TableNames names = tableNames();
    AddWatchDialog dialog(names);
    dialog.show();
    if (clicked != 0) {
      // The click comes before the typing, so a row with a choice also checks that the text typed
      // afterwards does not overturn it, as with total, a store in the table but chosen as a
      // switch.
      dialog.findChild<QRadioButton *>(QString::number(clicked))->click();
    }
    QTest::keyClicks(dialog.nameField(), name);
    QCOMPARE(dialog.okButton()->isEnabled(), kind != -1);
    // The buttons show the kind the name gets.
    QCOMPARE(dialog.storeButton()->isChecked(), kind == int(WatchKind::Store));
    QCOMPARE(dialog.switchButton()->isChecked(), kind == int(WatchKind::Switch));
    // Qt ignores click() on a disabled button, so in the rows with kind -1 nothing is accepted and
    // the result keeps its initial value, which equals Rejected.
    dialog.okButton()->click();
    QCOMPARE(dialog.result(), int(kind == -1 ? QDialog::Rejected : QDialog::Accepted));
    if (kind != -1) {
      QCOMPARE(dialog.name(), name);
      // The optional may be dereferenced here because these rows expect a kind; the rows with -1
      // never get this far.
      QCOMPARE(int(*dialog.kind()), kind);
    }
  }

  // Typing on after the table chose a kind follows the new name; a click
  // makes the choice the user's.
  void addWatchKindFollowsTheName() {
    const TableNames names = tableNames();
    AddWatchDialog dialog(names);
    QTest::keyClicks(dialog.nameField(), QStringLiteral("total"));
    QVERIFY(dialog.storeButton()->isChecked());
    // The name is now "totals", which the table lacks, so the kind taken from "total" must be
    // withdrawn. Both buttons end up unchecked, a state that clicking in an exclusive group cannot
    // produce.
    QTest::keyClicks(dialog.nameField(), QStringLiteral("s"));
    QVERIFY(!dialog.storeButton()->isChecked() && !dialog.switchButton()->isChecked());
    QVERIFY(!dialog.okButton()->isEnabled());
    dialog.switchButton()->click();
    // The table knows this name as a store, yet the switch clicked just before has to stay chosen.
    dialog.nameField()->setText(QStringLiteral("total"));
    QCOMPARE(dialog.kind(), WatchKind::Switch);
    QVERIFY(dialog.okButton()->isEnabled());
  }

  void addWatchStoreThenSwitch() {
    const TableNames names;
    AddWatchDialog dialog(names);
    dialog.storeButton()->click();
    dialog.switchButton()->click();
    QCOMPARE(dialog.choice(), AddWatchChoice::Switch);
    QVERIFY(!dialog.storeButton()->isChecked());
  }

  void addWatchCancel() {
    const TableNames names;
    AddWatchDialog dialog(names);
    // Without show() the visibility check at the end would pass even if Cancel did nothing, since
    // a dialog never shown is not visible either.
    dialog.show();
    dialog.nameField()->setText(QStringLiteral("total"));
    dialog.cancelButton()->click();
    // A new dialog's result already equals Rejected, so this line alone would not prove that the
    // click worked; the check that the dialog is hidden does.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
  }

  void quickWatchLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("store");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("expected");
    QTest::newRow("store") << "total" << true << true << "total = \"12\"";
    // The contents are one, a line feed and "two" in quotes, 9 characters. The line shows the line
    // feed as backslash and n and each quote with a backslash before it, 12 characters between the
    // outer quotes, so the value stays on one row.
    QTest::newRow("store of two lines")
        << "lines" << true << true << "lines = \"one\\n\\\"two\\\"\"";
    QTest::newRow("store the table lacks")
        << "nothing" << true << true << "nothing = (not in the table)";
    QTest::newRow("switch on") << "done" << false << true << "done = On";
    QTest::newRow("switch off") << "other" << false << true << "other = Off";
    QTest::newRow("switch the table lacks")
        << "nothing" << false << true << "nothing = (not in the table)";
    // Without a run the table's names play no part: total and done exist in the stopped run, but
    // the null pointer leaves nobody to ask, and the text differs by kind.
    QTest::newRow("store, no run")
        << "total" << true << false << "total = Store cannot be displayed. Not Currently running.";
    QTest::newRow("switch, no run")
        << "done" << false << false << "done = Switch cannot be displayed. Not Currently running.";
  }
  void quickWatchLine() {
    QFETCH(QString, name);
    QFETCH(bool, store);
    QFETCH(bool, running);
    QFETCH(QString, expected);
    // Declared before the dialog, so it is destroyed after it and the pointer handed over stays
    // valid for the dialog's whole life.
    StoppedRun run;
    const WatchKind kind = store ? WatchKind::Store : WatchKind::Switch;
    // The leading :: is needed because this test slot has the same name as the free function and
    // would hide it.
    QCOMPARE(::quickWatchLine(name, kind, running ? &run : nullptr), expected);
    QuickWatchDialog dialog(name, kind, running ? &run : nullptr);
    // The count is checked first because item(0) is null for an empty list; a failed QCOMPARE
    // returns from the slot before the next line can use it.
    QCOMPARE(dialog.valueList()->count(), 1);
    QCOMPARE(dialog.valueList()->item(0)->text(), expected);
  }

  void quickWatchControls() {
    StoppedRun run;
    QuickWatchDialog dialog(QStringLiteral("total"), WatchKind::Store, &run);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("QuickWatch"));
    QCOMPARE(dialog.findChild<QListWidget *>(QStringLiteral("1022")), dialog.valueList());
    // The numbers are object names again. The & marks the shortcut letter, and text() returns it
    // as part of the string, so it belongs in the expected text.
    const QList<std::pair<int, QString>> buttons{{1003, QStringLiteral("Add to &Watch Window")},
                                                 {1001, QStringLiteral("&Modify")},
                                                 {1004, QStringLiteral("Cl&ose")},
                                                 {1005, QStringLiteral("&Help")}};
    for (const auto &[number, text] : buttons) {
      QCOMPARE(dialog.findChild<QPushButton *>(QString::number(number))->text(), text);
    }
    // Modify and Help do nothing, and show it.
    QVERIFY(!dialog.modifyButton()->isEnabled());
    QVERIFY(!dialog.helpButton()->isEnabled());
    QVERIFY(dialog.addButton()->isEnabled() && dialog.closeButton()->isEnabled());
  }

  // Add to Watch Window accepts with the name and kind; Modify and Help
  // leave the dialog open; Close rejects.
  void quickWatchButtons_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("result");
    QTest::newRow("Add to Watch Window") << QList<int>{1003} << false << int(QDialog::Accepted);
    QTest::newRow("Close") << QList<int>{1004} << false << int(QDialog::Rejected);
    // Rejected is also the result of a dialog nobody has closed, so it is the open column that
    // tells this row from Close.
    QTest::newRow("Modify and Help") << QList<int>{1001, 1005} << true << int(QDialog::Rejected);
    // A click on Modify before Add must not get in the way of accepting.
    QTest::newRow("Modify, then Add") << QList<int>{1001, 1003} << false << int(QDialog::Accepted);
  }
  void quickWatchButtons() {
    QFETCH(QList<int>, clicks);
    QFETCH(bool, open);
    QFETCH(int, result);
    // No run is passed, so the rows also show that the buttons, the name and the kind do not
    // depend on one.
    QuickWatchDialog dialog(QStringLiteral("done"), WatchKind::Switch, nullptr);
    dialog.show();
    for (const int number : clicks) {
      dialog.findChild<QPushButton *>(QString::number(number))->click();
    }
    QCOMPARE(dialog.isVisible(), open);
    QCOMPARE(dialog.result(), result);
    QCOMPARE(dialog.name(), QStringLiteral("done"));
    QCOMPARE(dialog.kind(), WatchKind::Switch);
  }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(WatchDialogsTest)
#include "add_watch_dialog_test.moc"
