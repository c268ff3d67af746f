// The two watch dialogs: Add Watch (a name and whether it is a switch or a
// store) and QuickWatch (one name's value, with a button that adds it to
// the watch window). The decisions they stand on are plain functions.
//
// Entry points: AddWatchDialog and addWatchKind; QuickWatchDialog (its
// line is session/quick_watch_line.h). The caller runs a dialog through DialogPort::run and
// acts on the result: Add Watch's OK, or QuickWatch's "Add to Watch
// Window", gives QDialog::Accepted.
#pragma once

#include "session/quick_watch_line.h"
#include "session/table_names.h"
#include "session/watch_text.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

enum class AddWatchChoice { None, Switch, Store };

// The list a name from Add Watch goes to: the kind chosen, else the kind
// the table uses the name as (`tableKind`); nothing when neither tells,
// and the dialog then asks for the choice.
std::optional<WatchKind> addWatchKind(AddWatchChoice choice, std::optional<WatchKind> tableKind);

// Until the user picks a kind, the kind follows the typed name as the
// open table uses it; OK is enabled only while the kind is known.
class AddWatchDialog : public QDialog {
  Q_OBJECT
public:
  explicit AddWatchDialog(const TableNames &names, QWidget *parent = nullptr);

  QLineEdit *nameField() const { return nameField_; }
  QRadioButton *switchButton() const { return switch_; }
  QRadioButton *storeButton() const { return store_; }
  QPushButton *okButton() const { return ok_; }
  QPushButton *cancelButton() const { return cancel_; }

  QString name() const; // as typed
  AddWatchChoice choice() const;
  std::optional<WatchKind> kind() const;

private:
  void nameEdited();
  void showKind(std::optional<WatchKind> kind);

  const TableNames &names_;
  bool userChose_ = false;
  QLineEdit *nameField_;
  QRadioButton *switch_;
  QRadioButton *store_;
  QPushButton *ok_;
  QPushButton *cancel_;
};

class QuickWatchDialog : public QDialog {
  Q_OBJECT
public:
  QuickWatchDialog(const QString &name, WatchKind kind, WatchQueries *queries,
                   QWidget *parent = nullptr);

  QListWidget *valueList() const { return list_; }
  QPushButton *addButton() const { return add_; }       // accepts
  QPushButton *modifyButton() const { return modify_; } // disabled
  QPushButton *closeButton() const { return close_; }   // rejects
  QPushButton *helpButton() const { return help_; }     // disabled

  const QString &name() const { return name_; }
  WatchKind kind() const { return kind_; }

private:
  QString name_;
  WatchKind kind_;
  QListWidget *list_;
  QPushButton *add_;
  QPushButton *modify_;
  QPushButton *close_;
  QPushButton *help_;
};
