// AnimateDelayDialog: the Animate Delay dialog. Its field takes an unsigned
// decimal number of milliseconds up to a minute; OK refuses anything else
// and keeps the dialog open.
#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;
class MessagePort;

class AnimateDelayDialog : public QDialog {
  Q_OBJECT
public:
  AnimateDelayDialog(unsigned delay, MessagePort &messages, QWidget *parent = nullptr);
  QLineEdit *delayField() const { return field_; }
  unsigned delay() const { return delay_; }

public Q_SLOTS:
  void accept() override;

private:
  QLineEdit *field_;
  MessagePort &messages_;
  unsigned delay_;
};
