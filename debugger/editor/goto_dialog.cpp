// The Go To dialog and its line check.
#include "editor/goto_dialog.h"

#include "platform/dialog_port.h"
#include "platform/message_port.h"
#include "resources/find_texts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// With 120 lines, 0 is BelowOne, 120 is None and 121 is BeyondEnd. The comparison is made in long
// long, so huge numbers are not cut down to int first.
GotoProblem checkGotoLine(long long number, int lineCount) {
  if (number < 1) {
    return GotoProblem::BelowOne;
  }
  if (number > lineCount) {
    return GotoProblem::BeyondEnd;
  }
  return GotoProblem::None;
}

// line() returns the number passed in until accept takes a new one, so a cancelled dialog still
// reports the old line.
GotoDialog::GotoDialog(long long line, MessagePort &messages, QWidget *parent)
    : QDialog(parent), messages_(messages), edit_(new QLineEdit(QString::number(line))),
      line_(line) {
  setWindowTitle(findUiText(FindText::GotoCaption));
  edit_->setObjectName(QStringLiteral("line"));
  auto *label = new QLabel(findUiText(FindText::GotoLine));
  label->setBuddy(edit_);
  auto *buttons = new QDialogButtonBox;
  QPushButton *go =
      buttons->addButton(findUiText(FindText::GotoButton), QDialogButtonBox::AcceptRole);
  go->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &GotoDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &GotoDialog::reject);
  auto *layout = new QFormLayout(this);
  layout->addRow(label, edit_);
  layout->addRow(buttons);
  // The proposed number is selected so that typing replaces it.
  edit_->selectAll();
}

// Spaces around the number are ignored, while "12.5", an empty text or a number too large for long
// long is refused. Zero and negative numbers pass here; FindReplace::goTo rejects them with
// checkGotoLine after the dialog has closed.
void GotoDialog::accept() {
  bool isNumber = false;
  const long long value = edit_->text().trimmed().toLongLong(&isNumber);
  if (!isNumber) {
    messages_.show(MessageRequest{QStringLiteral("Velora Debugger"),
                                  findUiText(FindText::EnterInteger), MessageIcon::Warning,
                                  MessageButtons::Ok, this, true});
    edit_->setFocus();
    edit_->selectAll();
    return;
  }
  line_ = value;
  QDialog::accept();
}
