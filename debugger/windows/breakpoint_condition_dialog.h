// BreakpointConditionDialog: when the breakpoint on one table line stops
// the run: always, or under one condition (a store's contents equal to or
// containing a text, a switch on or off, after a number of hits). OK is
// enabled only while the fields make a condition. Run it through
// DialogPort::run; on Accepted, condition() is the choice (nothing for
// Always).
#pragma once

#include "session/breakpoint_condition.h"

#include <QDialog>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class BreakpointConditionDialog : public QDialog {
  Q_OBJECT
public:
  // The choices, in the order of their buttons.
  enum class Choice { Always, StoreEquals, StoreContains, SwitchOn, SwitchOff, AfterHits };

  BreakpointConditionDialog(int line, const BreakpointCondition *current,
                            QWidget *parent = nullptr);

  QRadioButton *choiceButton(Choice choice) const { return choices_[std::size_t(choice)]; }
  QLineEdit *nameField() const { return name_; }
  QLineEdit *textField() const { return text_; }
  QSpinBox *hitsField() const { return hits_; }
  QPushButton *okButton() const { return ok_; }

  Choice choice() const;
  // The condition the fields make; nothing for Always or while they make
  // none (a store or switch without a name).
  std::optional<BreakpointCondition> condition() const;

private:
  void showChoice();
  void fill(const BreakpointCondition &condition);

  std::array<QRadioButton *, 6> choices_{};
  QLineEdit *name_;
  QLineEdit *text_;
  QSpinBox *hits_;
  QPushButton *ok_ = nullptr;
};
