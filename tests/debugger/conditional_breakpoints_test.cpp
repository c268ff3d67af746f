// Conditional breakpoints through the real windows and the dialog port:
// set from the Breakpoint Condition command on the caret line and from the
// Show Breakpoints dialog, shown in the margin's description, kept in the
// profile, and stopping a run only where they hold.
#include "app/application.h"
#include "session_fixture.h"
#include "windows/breakpoint_condition_dialog.h"
#include "windows/breakpoint_margin.h"
#include "windows/breakpoints_dialog.h"
#include "windows/table_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace {

const QByteArray kTable = "begin > store(s) 'q'\n"
                          "        endstore\n"
                          "'a' > 'x'\n"
                          "'b' > out(s)\n";

using Choice = BreakpointConditionDialog::Choice;

struct Fixture : SessionFixture {
  Fixture() : SessionFixture(kTable, "abab\n") {}
  Breakpoints &breakpoints() { return app->context().breakpoints; }
  QString conditionText(int line) {
    const BreakpointCondition *condition = breakpoints().condition(line);
    return condition ? condition->format() : QStringLiteral("none");
  }
  // The condition dialog's next showing: `fill` sets its fields, then OK.
  void answerCondition(std::function<void(BreakpointConditionDialog &)> fill) {
    dialogs.dialogs.push_back([fill](QDialog &dialog) {
      auto &conditionDialog = static_cast<BreakpointConditionDialog &>(dialog);
      fill(conditionDialog);
      return conditionDialog.okButton()->isEnabled() ? int(QDialog::Accepted)
                                                     : int(QDialog::Rejected);
    });
  }
};

} // namespace

class ConditionalBreakpointsTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void setFromTheCommandAndStopsOnlyWhereItHolds() {
    Fixture f;
    f.caretToLine(3);
    f.answerCondition([](BreakpointConditionDialog &dialog) {
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Breakpoint Condition"));
      QVERIFY(dialog.choiceButton(Choice::Always)->isChecked());
      dialog.choiceButton(Choice::AfterHits)->setChecked(true);
      dialog.hitsField()->setValue(1);
    });
    f.frame().runCommand(CommandId::BreakpointCondition);
    QVERIFY(f.breakpoints().isSet(3));
    QCOMPARE(f.conditionText(3), QStringLiteral("after 1 hit"));
    const BreakpointMargin *margin = f.frame().tableView()->margin();
    QVERIFY2(margin->accessibleDescription().contains(QStringLiteral("Conditions on lines 3.")),
             qPrintable(margin->accessibleDescription()));
    // Resting the pointer on the dot tells the condition.
    const TableView *table = f.frame().tableView();
    const int y =
        table->cursorRect(QTextCursor(table->document()->findBlockByNumber(2))).center().y();
    QCOMPARE(margin->toolTipAt(QPoint(2, y)), QStringLiteral("Stops when: after 1 hit"));

    // One stop only: the second a, after the first a and b made "xq".
    QStringList outputs;
    f.atEachStop([&] {
      outputs.append(f.view(WindowKind::Output)->viewText());
      return std::optional(CommandId::Go);
    });
    f.frame().runCommand(CommandId::Go);
    QCOMPARE(outputs, QStringList{"xq"});
    QCOMPARE(fileText(f.path("out.txt")), QByteArray("xqxq\n"));
  }

  // The Show Breakpoints dialog tells the selected breakpoint's condition
  // and changes it through the condition dialog.
  void changedFromTheBreakpointsDialog() {
    Fixture f;
    f.breakpoints().set(3);
    f.breakpoints().setCondition(4, BreakpointCondition::switchOn("loud"));
    QStringList labels;
    f.dialogs.dialogs.push_back([&](QDialog &dialog) {
      auto &list = static_cast<BreakpointsDialog &>(dialog);
      labels.append(list.conditionLabel()->text());
      list.list()->setCurrentRow(1);
      labels.append(list.conditionLabel()->text());
      f.answerCondition([](BreakpointConditionDialog &condition) {
        QVERIFY(condition.choiceButton(Choice::SwitchOn)->isChecked());
        QCOMPARE(condition.nameField()->text(), QStringLiteral("loud"));
        condition.choiceButton(Choice::StoreContains)->setChecked(true);
        condition.nameField()->clear();
        QVERIFY(!condition.okButton()->isEnabled()); // a store needs its name
        condition.nameField()->setText(QStringLiteral("s"));
        condition.textField()->setText(QStringLiteral("q"));
      });
      QTest::mouseClick(list.conditionButton(), Qt::LeftButton);
      labels.append(list.conditionLabel()->text());
      return int(QDialog::Accepted);
    });
    f.frame().runCommand(CommandId::ShowBreakpoints);
    QCOMPARE(labels,
             (QStringList{"Condition: none (stops at every hit)", "Condition: switch loud on",
                          "Condition: store s contains \"q\""}));
    QCOMPARE(f.conditionText(4), QStringLiteral("store s contains \"q\""));

    // Cancel changes nothing; the condition comes back with the table.
    f.caretToLine(4);
    f.frame().runCommand(CommandId::BreakpointCondition); // nothing queued: cancelled
    QCOMPARE(f.conditionText(4), QStringLiteral("store s contains \"q\""));
    f.exitAndStartAgain();
    QCOMPARE(f.breakpoints().lines(), (std::vector<int>{3, 4}));
    QCOMPARE(f.conditionText(4), QStringLiteral("store s contains \"q\""));
    QVERIFY(fileText(f.path("table.vdp"))
                .contains("[BreakPointConditions]\nCondition1=4 store s contains \"q\"\n"));
  }
};

QTEST_MAIN(ConditionalBreakpointsTest)
#include "conditional_breakpoints_test.moc"
