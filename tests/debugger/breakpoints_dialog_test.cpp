// The Show Breakpoints dialog driven through its buttons: the list it
// shows, Delete with the selection it leaves, Clear All and OK.
#include "scripted_dialog_port.h"
#include "scripted_message_port.h"
#include "session/breakpoints.h"
#include "windows/breakpoints_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using Lines = std::vector<int>;
// Lets a vector of lines travel as a column of test data, which QTest stores by metatype.
Q_DECLARE_METATYPE(Lines)

namespace {

QStringList entries(const QListWidget &list) {
  QStringList result;
  for (int row = 0; row < list.count(); ++row) {
    result.append(list.item(row)->text());
  }
  return result;
}

// Goes by the selection and not by the current row: clearSelection() leaves the current row in
// place, so currentRow() could not report that nothing is selected. That case gives -1.
int selectedRow(const QListWidget &list) {
  const QList<QListWidgetItem *> items = list.selectedItems();
  return items.isEmpty() ? -1 : list.row(items.front());
}

} // namespace

class BreakPointsDialogTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void showsTheLinesAscending() {
    Breakpoints points;
    // Set out of order, so the ascending list cannot come from the order of insertion.
    for (const int line : {40, 3, 12}) {
      points.set(line);
    }
    ScriptedMessagePort messages;
    BreakpointsDialog dialog(points, messages);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Show Breakpoints"));
    QCOMPARE(dialog.findChild<QLabel *>()->text(), QStringLiteral("Breakpoints (line numbers):"));
    QCOMPARE(dialog.button(BreakpointsDialog::OkButton)->text(), QStringLiteral("&OK"));
    QCOMPARE(dialog.button(BreakpointsDialog::DeleteButton)->text(), QStringLiteral("&Delete"));
    QCOMPARE(dialog.button(BreakpointsDialog::ClearAllButton)->text(),
             QStringLiteral("&Clear All"));
    QCOMPARE(entries(*dialog.list()), QStringList({"3", "12", "40"}));
    // The dialog opens with its first entry selected, on which
    // deletingTheOnlyEntryLeavesAnEmptyList() relies.
    QCOMPARE(selectedRow(*dialog.list()), 0);
  }

  // After a deletion the selection stays on the same row, now held by the next entry: deleting 3
  // at row 0 selects 12. If the last row went, the new last one is selected: deleting 40 at row 2
  // selects 12 at row 1. With nothing selected, Delete changes nothing.
  void deleteSelects_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<Lines>("left");
    QTest::addColumn<int>("selected");
    QTest::newRow("first of three") << 0 << Lines{12, 40} << 0;
    QTest::newRow("middle of three") << 1 << Lines{3, 40} << 1;
    QTest::newRow("last of three") << 2 << Lines{3, 12} << 1;
    QTest::newRow("nothing selected") << -1 << Lines{3, 12, 40} << -1;
  }
  void deleteSelects() {
    QFETCH(int, row);
    QFETCH(Lines, left);
    QFETCH(int, selected);
    Breakpoints points;
    for (const int line : {3, 12, 40}) {
      points.set(line);
    }
    ScriptedMessagePort messages;
    BreakpointsDialog dialog(points, messages);
    if (row < 0) {
      dialog.list()->clearSelection();
    } else {
      dialog.list()->setCurrentRow(row);
    }
    QTest::mouseClick(dialog.button(BreakpointsDialog::DeleteButton), Qt::LeftButton);
    // The set given to the dialog changes at the click, without waiting for OK.
    QCOMPARE(points.lines(), left);
    QStringList shown;
    for (const int line : left) {
      shown.append(QString::number(line));
    }
    QCOMPARE(entries(*dialog.list()), shown);
    QCOMPARE(selectedRow(*dialog.list()), selected);
    QVERIFY(messages.shown.empty());
  }

  void deletingTheOnlyEntryLeavesAnEmptyList() {
    Breakpoints points;
    points.set(7);
    ScriptedMessagePort messages;
    BreakpointsDialog dialog(points, messages);
    QTest::mouseClick(dialog.button(BreakpointsDialog::DeleteButton), Qt::LeftButton);
    QCOMPARE(dialog.list()->count(), 0);
    QCOMPARE(points.lines(), Lines());
    // A second Delete meets an empty list and must pass silently, without a message.
    QTest::mouseClick(dialog.button(BreakpointsDialog::DeleteButton), Qt::LeftButton);
    QVERIFY(messages.shown.empty());
  }

  void clearAllThenOk() {
    Breakpoints points;
    points.set(3);
    points.set(9);
    ScriptedMessagePort messages;
    BreakpointsDialog dialog(points, messages);
    // Shown first, since the final visibility check would hold for a dialog that was never opened.
    dialog.show();
    QTest::mouseClick(dialog.button(BreakpointsDialog::ClearAllButton), Qt::LeftButton);
    QCOMPARE(dialog.list()->count(), 0);
    // The breakpoints are gone before OK is pressed; OK just closes the dialog with Accepted.
    QCOMPARE(points.lines(), Lines());
    QTest::mouseClick(dialog.button(BreakpointsDialog::OkButton), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
  }
};

QTEST_MAIN(BreakPointsDialogTest)
#include "breakpoints_dialog_test.moc"
