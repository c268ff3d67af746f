// GotoDialog: the "Go To" dialog with its line number, and the check of a
// line number against the view's line count.
#pragma once

#include <QDialog>
#include <optional>

class MessagePort;
class QLineEdit;

enum class GotoProblem { None, BelowOne, BeyondEnd };

// Whether line `number` (from 1) exists among `lineCount` lines.
GotoProblem checkGotoLine(long long number, int lineCount);

class GotoDialog : public QDialog {
  Q_OBJECT
public:
  GotoDialog(long long line, MessagePort &messages, QWidget *parent = nullptr);

  QLineEdit *lineEdit() const { return edit_; }
  long long line() const { return line_; }

  // Takes the number when the text is a whole number; otherwise says so
  // and stays open.
  void accept() override;

private:
  MessagePort &messages_;
  QLineEdit *edit_;
  long long line_;
};
