// The Find and Replace dialogs.
#include "editor/find_dialog.h"

#include "platform/dialog_port.h"
#include "platform/message_port.h"
#include "resources/find_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The box is made without a parent. Each dialog's grid layout adopts it when it is added, and from
// then on the dialog deletes it.
QComboBox *editableBox(const QString &name) {
  auto *box = new QComboBox;
  box->setEditable(true);
  // Typed text stays in the edit line only: without this, Enter would also add it to the drop-down
  // list.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setObjectName(name);
  box->setMinimumWidth(220);
  return box;
}

// The buddy gives the label's shortcut letter, if its text has one, a target: the key moves the
// focus to that box.
QLabel *labelFor(FindText text, QWidget *buddy) {
  auto *label = new QLabel(findUiText(text));
  label->setBuddy(buddy);
  return label;
}

} // namespace

FindDialog::FindDialog(MessagePort &messages, QWidget *parent)
    : QDialog(parent), messages_(messages), find_(editableBox(QStringLiteral("findWhat"))),
      wholeWord_(new QCheckBox(findUiText(FindText::FindWholeWord))),
      matchCase_(new QCheckBox(findUiText(FindText::FindMatchCase))) {
  setWindowTitle(findUiText(FindText::FindCaption));
  // The search always runs down: the direction is shown to no one.
  auto *direction = new QGroupBox(findUiText(FindText::FindDirection));
  auto *up = new QRadioButton(findUiText(FindText::FindUp));
  auto *down = new QRadioButton(findUiText(FindText::FindDown));
  down->setChecked(true);
  auto *directionLayout = new QHBoxLayout(direction);
  directionLayout->addWidget(up);
  directionLayout->addWidget(down);
  direction->setEnabled(false);
  // A child hidden explicitly stays hidden when the dialog is shown, and the grid gives its row no
  // room.
  direction->setVisible(false);

  auto *findNext = new QPushButton(findUiText(FindText::FindNextButton));
  // Enter in the text box presses this button, so it goes through the same check in accept() as a
  // click.
  findNext->setDefault(true);
  auto *cancel = new QPushButton(findUiText(FindText::CancelButton));
  connect(findNext, &QPushButton::clicked, this, &FindDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &FindDialog::reject);

  auto *layout = new QGridLayout(this);
  layout->addWidget(labelFor(FindText::FindWhat, find_), 0, 0);
  layout->addWidget(find_, 0, 1);
  layout->addWidget(findNext, 0, 2);
  layout->addWidget(wholeWord_, 1, 0, 1, 2);
  layout->addWidget(cancel, 1, 2);
  layout->addWidget(matchCase_, 2, 0, 1, 2);
  layout->addWidget(direction, 3, 0, 1, 2);
}

QString FindDialog::findText() const { return find_->currentText(); }

// The values go in by position, match case before whole word. Both are bools, so a swapped pair
// would still compile.
SearchOptions FindDialog::options() const {
  return {matchCase_->isChecked(), wholeWord_->isChecked()};
}

void FindDialog::setOptions(const SearchOptions &options) {
  matchCase_->setChecked(options.matchCase);
  wholeWord_->setChecked(options.wholeWord);
}

// Runs in place of QDialog's accept: with no search text the dialog beeps and stays open with the
// focus in the box. Only empty text is refused; a single blank passes.
void FindDialog::accept() {
  if (findText().isEmpty()) {
    messages_.beep(MessageIcon::Warning);
    find_->setFocus();
    return;
  }
  // The class name is needed here: a plain accept() would call this method again without end.
  QDialog::accept();
}

// Unlike the Find dialog, this one does not close on a search: its buttons emit signals and it
// stays open for the next click.
ReplaceDialog::ReplaceDialog(MessagePort &messages, QWidget *parent)
    : QDialog(parent), messages_(messages), find_(editableBox(QStringLiteral("findWhat"))),
      replace_(editableBox(QStringLiteral("replaceWith"))),
      wholeWord_(new QCheckBox(findUiText(FindText::ReplaceWholeWord))),
      matchCase_(new QCheckBox(findUiText(FindText::ReplaceMatchCase))),
      findNext_(new QPushButton(findUiText(FindText::FindNextButton))),
      replaceOne_(new QPushButton(findUiText(FindText::ReplaceButton))),
      replaceAll_(new QPushButton(findUiText(FindText::ReplaceAllButton))) {
  setWindowTitle(findUiText(FindText::ReplaceCaption));
  setModal(false);
  findNext_->setDefault(true);
  auto *cancel = new QPushButton(findUiText(FindText::CancelButton));
  connect(findNext_, &QPushButton::clicked, this,
          [this] { onButton(&ReplaceDialog::findNextClicked); });
  connect(replaceOne_, &QPushButton::clicked, this,
          [this] { onButton(&ReplaceDialog::replaceClicked); });
  connect(replaceAll_, &QPushButton::clicked, this,
          [this] { onButton(&ReplaceDialog::replaceAllClicked); });
  // Cancel only hides the dialog: it keeps its texts for the next use.
  connect(cancel, &QPushButton::clicked, this, &ReplaceDialog::hide);

  auto *buttons = new QVBoxLayout;
  for (QPushButton *button : {findNext_, replaceOne_, replaceAll_, cancel}) {
    buttons->addWidget(button);
  }
  buttons->addStretch();
  auto *layout = new QGridLayout(this);
  layout->addWidget(labelFor(FindText::ReplaceFindWhat, find_), 0, 0);
  layout->addWidget(find_, 0, 1);
  layout->addWidget(labelFor(FindText::ReplaceWith, replace_), 1, 0);
  layout->addWidget(replace_, 1, 1);
  layout->addWidget(wholeWord_, 2, 0, 1, 2);
  layout->addWidget(matchCase_, 3, 0, 1, 2);
  // The button column spans rows 0 to 4, one more than the four rows filled at its left.
  layout->addLayout(buttons, 0, 2, 5, 1);
}

QString ReplaceDialog::findText() const { return find_->currentText(); }
// May be empty, as onButton checks the search text alone.
QString ReplaceDialog::replaceText() const { return replace_->currentText(); }

SearchOptions ReplaceDialog::options() const {
  return {matchCase_->isChecked(), wholeWord_->isChecked()};
}

// The shared gate of the three action buttons: each passes its own signal, which goes out only
// when there is text to search for. With an empty box, Replace All beeps and emits nothing.
void ReplaceDialog::onButton(void (ReplaceDialog::*signal)()) {
  if (findText().isEmpty()) {
    messages_.beep(MessageIcon::Warning);
    find_->setFocus();
    return;
  }
  // The parentheses around the member pointer are required, because a call binds tighter than ->*.
  Q_EMIT(this->*signal)();
}
