// BreakpointsDialog: the Show Breakpoints dialog. It lists the breakpoint
// lines and deletes them at once (Delete, Clear All); there is no Cancel.
// Run it through DialogPort::run.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <functional>

class Breakpoints;
class MessagePort;
class QLabel;
class QPushButton;

class BreakpointListBox : public QListWidget {
  Q_OBJECT
public:
  using QListWidget::QListWidget;
};

class BreakpointsDialog : public QDialog {
  Q_OBJECT
public:
  // Control numbers of the dialog's resource.
  enum Control { OkButton = 1020, DeleteButton = 1016, ClearAllButton = 1017, BreakList = 1021 };

  BreakpointsDialog(Breakpoints &breakPoints, MessagePort &messages, QWidget *parent = nullptr);

  BreakpointListBox *list() const { return list_; }
  QPushButton *button(Control control) const;

  // The selected breakpoint's condition: shown beneath the list, and set
  // by the Condition button through `editor` (which runs the condition
  // dialog for a line).
  QPushButton *conditionButton() const { return condition_; }
  QLabel *conditionLabel() const { return conditionLabel_; }
  void setConditionEditor(std::function<void(int line)> editor) { editor_ = std::move(editor); }

public Q_SLOTS:
  // Clears the selected entry's breakpoint and selects the entry now at
  // its place, or the new last one.
  void deleteSelected();
  void clearAll();
  void editSelectedCondition();

private:
  int selectedLine() const;
  void showSelectedCondition();

  Breakpoints &breakPoints_;
  MessagePort &messages_;
  BreakpointListBox *list_;
  QPushButton *ok_;
  QPushButton *delete_;
  QPushButton *clearAll_;
  QPushButton *condition_;
  QLabel *conditionLabel_ = nullptr;
  std::function<void(int line)> editor_;
};
