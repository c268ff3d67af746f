/*
 * Stacks three centred text lines and an OK button in one vertical layout, taking caption and
 * lines from the string table.
 */
#include "windows/about_dialog.h"

#include "resources/string_table.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent) {
  setWindowTitle(text(StringId::AboutCaption));
  // Constructed on the dialog, the layout becomes the dialog's own, and widgets appear in the
  // order they are added.
  auto *layout = new QVBoxLayout(this);
  for (StringId line : {StringId::AboutLine1, StringId::AboutLine2, StringId::AboutLine3}) {
    auto *label = new QLabel(text(line), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
  }
  // Wide enough that a title bar shows the whole caption beside its
  // buttons.
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 2 + 120);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->setCenterButtons(true);
  // OK is the sole button, so there is no rejected connection.
  connect(buttons, &QDialogButtonBox::accepted, this, &AboutDialog::accept);
  layout->addWidget(buttons);
}
