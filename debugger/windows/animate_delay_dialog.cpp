/*
 * Edits a delay as text and hands it back as a number. The constructor shows the current value; OK
 * runs accept, which parses the field and closes the dialog only on success. The caller reads
 * delay() afterwards, and after Cancel that is still the value passed in.
 */
#include "windows/animate_delay_dialog.h"

#include "session/animate_delay_setting.h"

#include "platform/dialog_port.h"
#include "platform/message_port.h"
#include "resources/string_table.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>

AnimateDelayDialog::AnimateDelayDialog(unsigned delay, MessagePort &messages, QWidget *parent)
    : QDialog(parent), field_(new QLineEdit(QString::number(delay), this)), messages_(messages),
      delay_(delay) {
  setWindowTitle(text(StringId::AnimateDelayCaption));
  auto *label = new QLabel(text(StringId::AnimateDelayLabel), this);
  label->setBuddy(field_);
  field_->setObjectName(QStringLiteral("1031"));
  field_->setAccessibleName(text(StringId::AnimateDelayLabel));
  auto *row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(field_);
  row->addWidget(new QLabel(text(StringId::AnimateDelayUnit), this));
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &AnimateDelayDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &AnimateDelayDialog::reject);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  // Everything is selected, so the first typed digit replaces the old value.
  field_->selectAll();
}

void AnimateDelayDialog::accept() {
  const std::optional<unsigned> parsed = parseAnimateDelay(field_->text());
  if (!parsed) {
    // The message names the upper limit from the same constant that belongs to the setting, and
    // takes this dialog as its parent.
    messages_.show({text(StringId::CaptionApp),
                    text(StringId::EnterDelayInRange).arg(kMaxAnimateDelay), MessageIcon::Warning,
                    MessageButtons::Ok, this, true});
    field_->setFocus();
    field_->selectAll();
    // Returning before QDialog::accept keeps the dialog open with delay_ untouched.
    return;
  }
  delay_ = *parsed;
  QDialog::accept();
}
