// The Add Watch and QuickWatch dialogs, driven without exec: their
// controls, the list a name goes to, QuickWatch's line, and the buttons.
#include "watch_dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// A run standing still with a store total of "12" and the switch done on.
class StoppedRun : public WatchQueries {
public:
  // The answer keeps a trailing blank after the group name, and the watch text tests expect the
  // engine's answer in the same shape.
  QString activeGroups() override { return QStringLiteral("main "); }
  QString activeStore() override { return QStringLiteral("none"); }
  QString storeContents(const QString &name) override {
    // Every name but total gets a null string, so an unknown store reads like an empty one.
    return name == QLatin1String("total") ? QStringLiteral("12") : QString();
  }
  bool switchIsSet(const QString &name) override { return name == QLatin1String("done"); }
};

// The texts come in the order findChildren walks the object tree, so addWatchControls checks the
// order of the labels as well as their wording.
QStringList labelTexts(const QWidget &dialog) {
  QStringList texts;
  for (const QLabel *label : dialog.findChildren<QLabel *>()) {
    texts << label->text();
  }
  return texts;
}

} // namespace

// Each test builds its dialog on the stack, reaches the controls through accessors or object
// names, clicks, and reads the state left behind. Object names are control numbers written as
// text. A slot ending in _data fills the rows for the slot it is named after.
class WatchDialogsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void addWatchControls() {
    CAddWatchDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Watch"));
    QCOMPARE(labelTexts(dialog), (QStringList{"&Variable Name:", "VariableType:"}));
    // This compares pointers: the field found by its object name has to be the one that
    // nameField() hands out.
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("1032")), dialog.nameField());
    // The ampersand stays in text() and marks the shortcut letter, so these comparisons hold the
    // shortcuts in place too.
    QCOMPARE(dialog.findChild<QRadioButton *>(QStringLiteral("1033"))->text(),
             QStringLiteral("S&witch"));
    QCOMPARE(dialog.findChild<QRadioButton *>(QStringLiteral("1034"))->text(),
             QStringLiteral("S&tore"));
    QCOMPARE(dialog.name(), QString());
    QCOMPARE(dialog.choice(), AddWatchChoice::None);
  }

  void addWatchChoosesTheList_data() {
    QTest::addColumn<int>("clicked"); // 0 none, 1033 or 1034
    QTest::addColumn<bool>("toStores");
    // With neither button chosen, choice() is None but kind() still answers Switch, so the name
    // goes to the switches.
    QTest::newRow("no choice") << 0 << false;
    QTest::newRow("Switch") << 1033 << false;
    QTest::newRow("Store") << 1034 << true;
  }
  void addWatchChoosesTheList() {
    QFETCH(int, clicked);
    QFETCH(bool, toStores);
    CAddWatchDlg dialog;
    dialog.show();
    // The leading blank is typed on purpose: name() has to return the text untrimmed.
    QTest::keyClicks(dialog.nameField(), QStringLiteral(" My total"));
    if (clicked != 0) {
      // The number doubles as the object name, so 1034 looks up "1034", the Store button.
      dialog.findChild<QRadioButton *>(QString::number(clicked))->click();
    }
    dialog.okButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.name(), QStringLiteral(" My total"));
    QCOMPARE(dialog.kind(), toStores ? WatchKind::Store : WatchKind::Switch);
  }

  void addWatchStoreThenSwitch() {
    CAddWatchDlg dialog;
    dialog.storeButton()->click();
    dialog.switchButton()->click();
    QCOMPARE(dialog.choice(), AddWatchChoice::Switch);
    QVERIFY(!dialog.storeButton()->isChecked());
  }

  // Rejected is 0, which is also the result of a dialog that has not finished. The visibility
  // check is what shows that Cancel closed it.
  void addWatchCancel() {
    CAddWatchDlg dialog;
    dialog.show();
    dialog.nameField()->setText(QStringLiteral("total"));
    dialog.cancelButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
  }

  // The store column picks the kind of watch and running decides whether queries are passed at
  // all. Without them the line names the kind that cannot be displayed.
  void quickWatchLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("store");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("expected");
    QTest::newRow("store") << "total" << true << true << "total = \"12\"";
    QTest::newRow("unknown store") << "nothing" << true << true << "nothing = \"\"";
    QTest::newRow("switch on") << "done" << false << true << "done = On";
    QTest::newRow("switch off") << "other" << false << true << "other = Off";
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
    StoppedRun run;
    const WatchKind kind = store ? WatchKind::Store : WatchKind::Switch;
    // The leading :: is needed because this slot has the same name as the free function and hides
    // it inside the class.
    QCOMPARE(::quickWatchLine(name, kind, running ? &run : nullptr), expected);
    // The dialog gets the same arguments and must show the same line as its only row.
    CQuickWatchDlg dialog(name, kind, running ? &run : nullptr);
    QCOMPARE(dialog.valueList()->count(), 1);
    QCOMPARE(dialog.valueList()->item(0)->text(), expected);
  }

  void quickWatchControls() {
    StoppedRun run;
    CQuickWatchDlg dialog(QStringLiteral("total"), WatchKind::Store, &run);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("QuickWatch"));
    QCOMPARE(dialog.findChild<QListWidget *>(QStringLiteral("1022")), dialog.valueList());
    const QList<std::pair<int, QString>> buttons{{1003, QStringLiteral("Add to &Watch Window")},
                                                 {1001, QStringLiteral("&Modify")},
                                                 {1004, QStringLiteral("Cl&ose")},
                                                 {1005, QStringLiteral("&Help")}};
    for (const auto &[number, text] : buttons) {
      QCOMPARE(dialog.findChild<QPushButton *>(QString::number(number))->text(), text);
    }
  }

  // Add to Watch Window accepts with the name and kind; Modify and Help
  // leave the dialog open; Close rejects.
  void quickWatchButtons_data() {
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("result");
    QTest::newRow("Add to Watch Window") << QList<int>{1003} << false << int(QDialog::Accepted);
    QTest::newRow("Close") << QList<int>{1004} << false << int(QDialog::Rejected);
    // Rejected here is just the starting value of result(). The open column tells this row apart
    // from Close.
    QTest::newRow("Modify and Help") << QList<int>{1001, 1005} << true << int(QDialog::Rejected);
    QTest::newRow("Modify, then Add") << QList<int>{1001, 1003} << false << int(QDialog::Accepted);
  }
  void quickWatchButtons() {
    QFETCH(QList<int>, clicks);
    QFETCH(bool, open);
    QFETCH(int, result);
    // No queries are passed, so the buttons, name and kind are tested without a run.
    CQuickWatchDlg dialog(QStringLiteral("done"), WatchKind::Switch, nullptr);
    // Without show() the dialog would count as not visible from the start, and the open column
    // would prove nothing about the clicks.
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

// Widgets need a QApplication, which this macro creates before it runs the slots.
QTEST_MAIN(WatchDialogsTest)
#include "watch_dialogs_test.moc"
