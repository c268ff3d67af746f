// BreakpointsDialog: filled from the breakpoint set when built; every button
// acts on the set at once.
#include "windows/breakpoints_dialog.h"

#include "platform/dialog_port.h"
#include "platform/message_port.h"
#include "resources/breakpoint_messages.h"
#include "resources/string_table.h"
#include "session/breakpoints.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// The list is filled once, here; later changes to the set made outside the dialog do not reach it.
BreakpointsDialog::BreakpointsDialog(Breakpoints &breakPoints, MessagePort &messages,
                                     QWidget *parent)
    : QDialog(parent), breakPoints_(breakPoints), messages_(messages),
      list_(new BreakpointListBox(this)),
      ok_(new QPushButton(breakpointText(BreakpointText::DialogOk), this)),
      delete_(new QPushButton(breakpointText(BreakpointText::DialogDelete), this)),
      clearAll_(new QPushButton(breakpointText(BreakpointText::DialogClearAll), this)),
      condition_(new QPushButton(breakpointText(BreakpointText::ConditionButton), this)) {
  setWindowTitle(breakpointText(BreakpointText::DialogCaption));
  auto *label = new QLabel(breakpointText(BreakpointText::DialogLabel), this);
  label->setBuddy(list_);
  conditionLabel_ = new QLabel(this); // after the list's label, which comes first

  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  ok_->setDefault(true);
  for (const int line : breakPoints_.lines()) {
    list_->addItem(QString::number(line));
  }
  // On an empty set row 0 does not exist, so nothing is selected and selectedLine gives -1.
  list_->setCurrentRow(0);

  auto *buttons = new QVBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(delete_);
  buttons->addWidget(clearAll_);
  buttons->addWidget(condition_);
  buttons->addStretch();
  auto *left = new QVBoxLayout;
  left->addWidget(label);
  left->addWidget(list_);
  left->addWidget(conditionLabel_);
  auto *layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(buttons);

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(delete_, &QPushButton::clicked, this, &BreakpointsDialog::deleteSelected);
  connect(clearAll_, &QPushButton::clicked, this, &BreakpointsDialog::clearAll);
  connect(condition_, &QPushButton::clicked, this, &BreakpointsDialog::editSelectedCondition);
  // Connected only after the list is filled and its first row chosen, so those changes do not
  // reach the slot; the call below sets the first text and button state instead.
  connect(list_, &QListWidget::itemSelectionChanged, this,
          &BreakpointsDialog::showSelectedCondition);
  showSelectedCondition();
}

// The entry's text is the line number itself, so no separate map from rows to lines has to be kept
// in step with the list.
int BreakpointsDialog::selectedLine() const {
  const QList<QListWidgetItem *> selected = list_->selectedItems();
  return selected.isEmpty() ? -1 : selected.front()->text().toInt();
}

void BreakpointsDialog::showSelectedCondition() {
  const int line = selectedLine();
  condition_->setEnabled(line > 0);
  // A null condition on a valid line means a plain breakpoint and gets its own text; without a
  // line the label is blank.
  const BreakpointCondition *condition = line > 0 ? breakPoints_.condition(line) : nullptr;
  conditionLabel_->setText(
      line <= 0 ? QString()
      : condition != nullptr
          ? breakpointText(BreakpointText::ConditionOfSelected).arg(condition->format())
          : breakpointText(BreakpointText::ConditionNone));
}

void BreakpointsDialog::editSelectedCondition() {
  const int line = selectedLine();
  // Until setConditionEditor supplies an editor the button has no effect. The editor may change
  // the condition, so the label is refreshed when it returns.
  if (line > 0 && editor_) {
    editor_(line);
    showSelectedCondition();
  }
}

QPushButton *BreakpointsDialog::button(Control control) const {
  switch (control) {
  case OkButton:
    return ok_;
  case DeleteButton:
    return delete_;
  case ClearAllButton:
    return clearAll_;
  case BreakList:
    break;
  }
  return nullptr;
}

void BreakpointsDialog::deleteSelected() {
  const QList<QListWidgetItem *> selected = list_->selectedItems();
  if (selected.isEmpty()) {
    return;
  }
  const int row = list_->row(selected.front());
  QListWidgetItem *item = list_->takeItem(row);
  // The breakpoint is cleared only once its entry is out of the list, so this refusal leaves the
  // set untouched.
  if (item == nullptr) {
    MessageRequest request;
    request.caption = text(StringId::CaptionDebugger);
    request.text = breakpointText(BreakpointText::CannotRemove);
    request.icon = MessageIcon::Error;
    request.beep = true;
    messages_.show(request);
    return;
  }
  // takeItem hands the item to the caller: its text is read for the line number first, then it is
  // deleted here.
  breakPoints_.clear(item->text().toInt());
  delete item;
  if (list_->count() > 0) {
    // With three entries, deleting row 1 selects the one that moved up to 1; deleting row 2 leaves
    // two, and min(2, 1) selects row 1.
    list_->setCurrentRow(std::min(row, list_->count() - 1));
  }
}

void BreakpointsDialog::clearAll() {
  breakPoints_.clearAll();
  list_->clear();
  // With no entry left this blanks the label and disables the Condition button.
  showSelectedCondition();
}
