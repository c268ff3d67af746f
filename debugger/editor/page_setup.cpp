// The page setup values, their settings and their dialog.
#include "editor/page_setup.h"

#include "platform/ini_file.h"
#include "resources/print_texts.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const QString kSection = QStringLiteral("PageSetup");
const QString kHeader = QStringLiteral("Header");
const QString kFooter = QStringLiteral("Footer");
const QString kHeaderTime = QStringLiteral("HeaderTime");
const QString kFooterTime = QStringLiteral("FooterTime");

// One template with its pair of time buttons, the first standing for 0.
QRadioButton *addTemplateRow(QGridLayout &layout, int row, PrintText label, QLineEdit *edit,
                             int time) {
  auto *caption = new QLabel(printUiText(label));
  caption->setBuddy(edit);
  auto *file = new QRadioButton(printUiText(PrintText::FileTime));
  auto *system = new QRadioButton(printUiText(PrintText::SystemTime));
  // Radio buttons with the same parent exclude one another, and both rows end up in one dialog. A
  // group for each row keeps the header's choice from clearing the footer's. The edit owns the
  // group, so it is deleted along with the row.
  auto *group = new QButtonGroup(edit);
  group->addButton(file);
  group->addButton(system);
  (time == 1 ? system : file)->setChecked(true);
  layout.addWidget(caption, row, 0);
  layout.addWidget(edit, row, 1);
  layout.addWidget(file, row, 2);
  layout.addWidget(system, row, 3);
  // This one button is enough for the caller: the pair is exclusive, so checked means 1 and
  // unchecked means 0.
  return system;
}

} // namespace

// A missing key takes its default from PageSetupValues. The copy in loaded_ is what saveChanges
// later compares with, so a default the user leaves alone is not written.
void PageSetup::load(const IniFile &settings) {
  const PageSetupValues defaults;
  values.header = settings.readString(kSection, kHeader, defaults.header);
  values.footer = settings.readString(kSection, kFooter, defaults.footer);
  values.headerTime = settings.readInt(kSection, kHeaderTime, defaults.headerTime);
  values.footerTime = settings.readInt(kSection, kFooterTime, defaults.footerTime);
  loaded_ = values;
}

void PageSetup::saveChanges(IniFile &settings) {
  if (values.header != loaded_.header) {
    settings.writeString(kSection, kHeader, values.header);
  }
  if (values.footer != loaded_.footer) {
    settings.writeString(kSection, kFooter, values.footer);
  }
  if (values.headerTime != loaded_.headerTime) {
    settings.writeInt(kSection, kHeaderTime, values.headerTime);
  }
  if (values.footerTime != loaded_.footerTime) {
    settings.writeInt(kSection, kFooterTime, values.footerTime);
  }
  // The saved values become the new reference, so a second call without further changes writes
  // nothing.
  loaded_ = values;
}

// The dialog works on copies in its widgets and does not change the values passed in; the caller
// reads values() once the dialog is accepted.
PageSetupDialog::PageSetupDialog(const PageSetupValues &values, QWidget *parent)
    : QDialog(parent), header_(new QLineEdit(values.header)),
      footer_(new QLineEdit(values.footer)) {
  setWindowTitle(printUiText(PrintText::PageSetupCaption));
  header_->setObjectName(QStringLiteral("header"));
  footer_->setObjectName(QStringLiteral("footer"));
  auto *layout = new QGridLayout(this);
  // The layout must exist by now: it belongs to the dialog, and adding the widgets to it makes
  // them the dialog's children.
  headerSystem_ = addTemplateRow(*layout, 0, PrintText::HeaderLabel, header_, values.headerTime);
  footerSystem_ = addTemplateRow(*layout, 1, PrintText::FooterLabel, footer_, values.footerTime);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &PageSetupDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PageSetupDialog::reject);
  // The buttons span all four columns of the template rows: caption, edit and the two time
  // choices.
  layout->addWidget(buttons, 2, 0, 1, 4);
}

// The initializers follow the field order of PageSetupValues: header, footer, header time, footer
// time. A stored time other than 0 or 1 comes back as 0, because the row showed it as the file's
// time.
PageSetupValues PageSetupDialog::values() const {
  return {header_->text(), footer_->text(), headerSystem_->isChecked() ? 1 : 0,
          footerSystem_->isChecked() ? 1 : 0};
}
