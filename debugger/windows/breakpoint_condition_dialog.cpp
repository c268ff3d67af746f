// BreakpointConditionDialog: six choices, the fields each one needs, and
// the condition they make.
#include "windows/breakpoint_condition_dialog.h"

#include "resources/breakpoint_messages.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

using Choice = BreakpointConditionDialog::Choice;
using Kind = BreakpointCondition::Kind;

// Indexed in step with choices_ and the Choice enumerators: entry 3 labels the SwitchOn button. A
// new choice must take the same position in all three, and both array sizes must grow.
constexpr std::array<BreakpointText, 6> kChoiceTexts{
    BreakpointText::ConditionAlways,        BreakpointText::ConditionStoreEquals,
    BreakpointText::ConditionStoreContains, BreakpointText::ConditionSwitchOn,
    BreakpointText::ConditionSwitchOff,     BreakpointText::ConditionAfterHits};

// A condition has no kind for Always, as a breakpoint without a condition is passed as null. The
// final return only covers a value outside the enumerators.
Choice choiceOf(Kind kind) {
  switch (kind) {
  case Kind::StoreEquals:
    return Choice::StoreEquals;
  case Kind::StoreContains:
    return Choice::StoreContains;
  case Kind::SwitchOn:
    return Choice::SwitchOn;
  case Kind::SwitchOff:
    return Choice::SwitchOff;
  case Kind::AfterHits:
    return Choice::AfterHits;
  }
  return Choice::Always;
}

// The four store and switch choices need a name, and of these only the two store choices also
// compare a text.
bool needsName(Choice choice) { return choice != Choice::Always && choice != Choice::AfterHits; }
bool needsText(Choice choice) {
  return choice == Choice::StoreEquals || choice == Choice::StoreContains;
}

} // namespace

BreakpointConditionDialog::BreakpointConditionDialog(int line, const BreakpointCondition *current,
                                                     QWidget *parent)
    : QDialog(parent), name_(new QLineEdit(this)), text_(new QLineEdit(this)),
      hits_(new QSpinBox(this)) {
  setWindowTitle(breakpointText(BreakpointText::ConditionCaption));
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(breakpointText(BreakpointText::ConditionLine).arg(line), this));
  auto *group = new QButtonGroup(this);
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    choices_[i] = new QRadioButton(breakpointText(kChoiceTexts[i]), this);
    // The group makes the buttons exclusive and gives one signal for all of them.
    group->addButton(choices_[i]);
    layout->addWidget(choices_[i]);
  }
  // The upper limit of 1000000000 still fits the spin box's int.
  hits_->setRange(0, 1000000000);
  auto *fields = new QFormLayout;
  fields->addRow(breakpointText(BreakpointText::ConditionName), name_);
  fields->addRow(breakpointText(BreakpointText::ConditionText), text_);
  fields->addRow(breakpointText(BreakpointText::ConditionHits), hits_);
  layout->addLayout(fields);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Always is the starting choice and stays so when there is no current condition; otherwise fill
  // checks another button over it.
  choiceButton(Choice::Always)->setChecked(true);
  if (current != nullptr) {
    fill(*current);
  }
  // Connected after fill, so setting the initial values does not run showChoice half way through.
  // A change of choice toggles two buttons and calls it twice, which does no harm because it works
  // from the present state.
  connect(group, &QButtonGroup::buttonToggled, this, [this] { showChoice(); });
  connect(name_, &QLineEdit::textChanged, this, [this] { showChoice(); });
  showChoice();
}

// All the fields are set whatever the kind is; showChoice then disables those the choice does not
// use. The spin box pulls a hit count outside its range to the nearest limit.
void BreakpointConditionDialog::fill(const BreakpointCondition &condition) {
  choiceButton(choiceOf(condition.kind()))->setChecked(true);
  name_->setText(condition.name());
  text_->setText(condition.text());
  hits_->setValue(condition.hits());
}

BreakpointConditionDialog::Choice BreakpointConditionDialog::choice() const {
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    if (choices_[i]->isChecked()) {
      // The button's index is the enumerator's value, so the third button, index 2, gives
      // StoreContains.
      return Choice(i);
    }
  }
  return Choice::Always;
}

// Only the fields of the choice take input; OK waits for a valid name.
void BreakpointConditionDialog::showChoice() {
  const Choice now = choice();
  name_->setEnabled(needsName(now));
  text_->setEnabled(needsText(now));
  hits_->setEnabled(now == Choice::AfterHits);
  // With AfterHits an empty name does not hold OK back, while SwitchOn with only spaces does, as
  // the name is trimmed before the check.
  ok_->setEnabled(!needsName(now) || BreakpointCondition::isName(name_->text().trimmed()));
}

// Nothing is returned both for Always and for a name that is not valid. OK is disabled in the
// second case, so after Accepted an empty result means Always.
std::optional<BreakpointCondition> BreakpointConditionDialog::condition() const {
  const QString name = name_->text().trimmed();
  const Choice now = choice();
  if (needsName(now) && !BreakpointCondition::isName(name)) {
    return std::nullopt;
  }
  switch (now) {
  case Choice::Always:
    return std::nullopt;
  case Choice::StoreEquals:
    // The name is trimmed but the text is passed as typed, so spaces at its ends count in the
    // comparison.
    return BreakpointCondition::storeEquals(name, text_->text());
  case Choice::StoreContains:
    return BreakpointCondition::storeContains(name, text_->text());
  case Choice::SwitchOn:
    return BreakpointCondition::switchOn(name);
  case Choice::SwitchOff:
    return BreakpointCondition::switchOff(name);
  case Choice::AfterHits:
    return BreakpointCondition::afterHits(hits_->value());
  }
  return std::nullopt;
}
