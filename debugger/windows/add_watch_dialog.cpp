/*
 * Builds the two watch dialogs and decides which kind a typed name has. In Add Watch, each edit of
 * the name looks up the table's kind and checks the matching button, until a click on a button
 * sets userChose_ and ends that. Both paths finish by enabling OK from kind(), which combines the
 * checked button with the table's answer. QuickWatch formats its one line at construction and maps
 * its buttons to accept and reject.
 */
#include "windows/add_watch_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLatin1String>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The texts of the two dialogs.
struct WatchDialogTexts {
  QLatin1String addWatchCaption;
  QLatin1String nameLabel;
  QLatin1String typeLabel;
  QLatin1String switchButton;
  QLatin1String storeButton;
  QLatin1String quickWatchCaption;
  QLatin1String addButton;
  QLatin1String modifyButton;
  QLatin1String closeButton;
  QLatin1String helpButton;
};
// The initialisers are positional, so their order must match the members above. An ampersand marks
// the shortcut letter of a label or button.
constexpr WatchDialogTexts kTexts{
    QLatin1String("Add Watch"),
    QLatin1String("&Variable Name:"),
    QLatin1String("VariableType:"),
    QLatin1String("S&witch"),
    QLatin1String("S&tore"),
    QLatin1String("QuickWatch"),
    QLatin1String("Add to &Watch Window"),
    QLatin1String("&Modify"),
    QLatin1String("Cl&ose"),
    QLatin1String("&Help"),
};

// Control numbers double as object names, so tests and accessibility
// tools find each control as the dialog's resources name it.
template <typename Widget> Widget *numbered(Widget *widget, int number) {
  // Returns the widget it was given, which lets the constructors create, number and store a
  // control in one initialiser.
  widget->setObjectName(QString::number(number));
  return widget;
}

QPushButton *button(QLatin1String text, int number, QWidget *parent) {
  return numbered(new QPushButton(QString(text), parent), number);
}

} // namespace

// An explicit choice wins over the table: Switch chosen for a name the table uses as a store gives
// Switch. With None the table's kind is returned, which may be empty.
std::optional<WatchKind> addWatchKind(AddWatchChoice choice, std::optional<WatchKind> tableKind) {
  switch (choice) {
  case AddWatchChoice::Store:
    return WatchKind::Store;
  case AddWatchChoice::Switch:
    return WatchKind::Switch;
  case AddWatchChoice::None:
    break;
  }
  return tableKind;
}

AddWatchDialog::AddWatchDialog(const TableNames &names, QWidget *parent)
    : QDialog(parent), names_(names), nameField_(numbered(new QLineEdit(this), 1032)),
      switch_(numbered(new QRadioButton(QString(kTexts.switchButton), this), 1033)),
      store_(numbered(new QRadioButton(QString(kTexts.storeButton), this), 1034)) {
  setWindowTitle(kTexts.addWatchCaption);
  auto *nameLabel = new QLabel(QString(kTexts.nameLabel), this);
  nameLabel->setBuddy(nameField_);
  // The label's text carries a shortcut mark that should not be read aloud, so the accessible name
  // becomes "Variable Name:".
  nameField_->setAccessibleName(QString(kTexts.nameLabel).remove(u'&'));
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto *type = new QHBoxLayout;
  type->addWidget(new QLabel(QString(kTexts.typeLabel), this));
  type->addWidget(switch_);
  type->addWidget(store_);
  type->addStretch();
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(nameLabel);
  layout->addWidget(nameField_);
  layout->addLayout(type);
  layout->addWidget(buttons);

  connect(nameField_, &QLineEdit::textChanged, this, [this] { nameEdited(); });
  for (QRadioButton *kindButton : {switch_, store_}) {
    // The clicked signal is used because setChecked does not emit it. With toggled, showKind's own
    // changes would set userChose_ and the kind would stop following the name after the first
    // match.
    connect(kindButton, &QRadioButton::clicked, this, [this] {
      userChose_ = true;
      ok_->setEnabled(kind().has_value());
    });
  }
  // Run once by hand, since the field has not changed yet and OK needs its first state.
  nameEdited();
}

void AddWatchDialog::nameEdited() {
  if (!userChose_) {
    showKind(names_.kindOf(name()));
  }
  ok_->setEnabled(kind().has_value());
}

// Checks the button of `kind`, or neither: exclusive buttons can be
// cleared only while they are not exclusive.
void AddWatchDialog::showKind(std::optional<WatchKind> kind) {
  for (QRadioButton *kindButton : {switch_, store_}) {
    kindButton->setAutoExclusive(false);
  }
  // An empty optional equals neither kind, so both buttons are cleared for an unknown name.
  store_->setChecked(kind == WatchKind::Store);
  switch_->setChecked(kind == WatchKind::Switch);
  // Exclusive again, so that a user's click on one button clears the other.
  for (QRadioButton *kindButton : {switch_, store_}) {
    kindButton->setAutoExclusive(true);
  }
}

// Recomputed from the controls on each call, so it is never out of date with the name or the
// buttons.
std::optional<WatchKind> AddWatchDialog::kind() const {
  return addWatchKind(choice(), names_.kindOf(name()));
}

QString AddWatchDialog::name() const { return nameField_->text(); }

AddWatchChoice AddWatchDialog::choice() const {
  if (store_->isChecked()) {
    return AddWatchChoice::Store;
  }
  return switch_->isChecked() ? AddWatchChoice::Switch : AddWatchChoice::None;
}

QuickWatchDialog::QuickWatchDialog(const QString &name, WatchKind kind, WatchQueries *queries,
                                   QWidget *parent)
    : QDialog(parent), name_(name), kind_(kind), list_(numbered(new QListWidget(this), 1022)),
      add_(button(kTexts.addButton, 1003, this)), modify_(button(kTexts.modifyButton, 1001, this)),
      close_(button(kTexts.closeButton, 1004, this)), help_(button(kTexts.helpButton, 1005, this)) {
  setWindowTitle(kTexts.quickWatchCaption);
  list_->setAccessibleName(kTexts.quickWatchCaption);
  // The queries are used only here and not kept, so the dialog's line stays as it was when the
  // dialog was built.
  list_->addItem(quickWatchLine(name, kind, queries));
  // Modify and Help have nothing to do (the engine cannot change a store
  // or switch, and there is no help file), so they say so by being grey.
  modify_->setEnabled(false);
  help_->setEnabled(false);
  connect(add_, &QPushButton::clicked, this, &QDialog::accept);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);

  auto *buttons = new QVBoxLayout;
  // This order is the order of the buttons from top to bottom.
  for (QPushButton *b : {add_, modify_, close_, help_}) {
    buttons->addWidget(b);
  }
  buttons->addStretch();
  auto *layout = new QHBoxLayout(this);
  // The stretch factor gives the list the extra width when the dialog grows.
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
}
