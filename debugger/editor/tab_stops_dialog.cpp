// The Set Tab Stops dialog and its range check.
#include "editor/tab_stops_dialog.h"

#include "platform/dialog_port.h"
#include "platform/message_port.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

// `messages` is kept by reference and must outlive the dialog. `characters` fills the box
// unchecked and is what characters() returns until an entry is accepted.
TabStopsDialog::TabStopsDialog(int characters, MessagePort &messages, QWidget *parent)
    : QDialog(parent), messages_(messages), edit_(new QLineEdit(QString::number(characters))),
      characters_(characters) {
  setWindowTitle(QStringLiteral("Set Tab Stops"));
  edit_->setObjectName(QStringLiteral("tabStops"));
  auto *label = new QLabel(QStringLiteral("&Tab Stops:"));
  label->setBuddy(edit_);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &TabStopsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TabStopsDialog::reject);
  auto *layout = new QFormLayout(this);
  layout->addRow(label, edit_);
  layout->addRow(buttons);
  edit_->selectAll();
}

void TabStopsDialog::accept() {
  bool isNumber = false;
  // Surrounding blanks are ignored, so " 8 " gives 8. Empty text, "4.5" or a number too big for
  // int clears isNumber; "0" and "17" are numbers but fail the range check.
  const int value = edit_->text().trimmed().toInt(&isNumber);
  if (!isNumber || value < minimum || value > maximum) {
    messages_.show(MessageRequest{
        QStringLiteral("Velora Debugger"),
        QStringLiteral("Please enter an integer between %1 and %2.").arg(minimum).arg(maximum),
        MessageIcon::Warning, MessageButtons::Ok, this, true});
    edit_->setFocus();
    edit_->selectAll();
    // Returning without QDialog::accept() keeps the dialog open and characters_ unchanged; the
    // selected text is replaced by the next typing.
    return;
  }
  characters_ = value;
  QDialog::accept();
}
