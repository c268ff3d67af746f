/*
 * Lets the user edit one unsigned number and hands it back through delay(). The constructor fills
 * the field from the caller's value, and OK runs accept(), which passes the text to parseDelay().
 * delay_ changes only when that succeeds, so after Cancel the caller still reads the number it
 * gave.
 */
#include "animate_delay_dialog.h"

#include "ports.h"
#include "string_table.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>

CAnimateDelayDlg::CAnimateDelayDlg(unsigned delay, MessagePort &messages, QWidget *parent)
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
  connect(buttons, &QDialogButtonBox::accepted, this, &CAnimateDelayDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CAnimateDelayDlg::reject);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  field_->selectAll();
}

std::optional<unsigned> CAnimateDelayDlg::parseDelay(const QString &value) {
  const QString trimmed = value.trimmed();
  if (trimmed.isEmpty()) {
    return std::nullopt;
  }
  // Only the digits 0 to 9 pass, so a sign as in "+5" or a blank inside the number is refused
  // before the conversion.
  for (const QChar c : trimmed) {
    if (c < u'0' || c > u'9') {
      return std::nullopt;
    }
  }
  bool ok = false;
  const qulonglong number = trimmed.toULongLong(&ok);
  // The wider type lets a number above the unsigned range be noticed instead of wrapping; one too
  // long even for qulonglong clears ok.
  if (!ok || number > std::numeric_limits<unsigned>::max()) {
    return std::nullopt;
  }
  return unsigned(number);
}

void CAnimateDelayDlg::accept() {
  const std::optional<unsigned> parsed = parseDelay(field_->text());
  if (!parsed) {
    messages_.show({text(StringId::CaptionApp), text(StringId::EnterPositiveInteger),
                    MessageIcon::Warning, MessageButtons::Ok, this, true});
    // Returning without QDialog::accept() keeps the dialog open, and the selection lets the next
    // keystroke replace the refused text.
    field_->setFocus();
    field_->selectAll();
    return;
  }
  delay_ = *parsed;
  QDialog::accept();
}
