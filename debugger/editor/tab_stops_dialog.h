// TabStopsDialog: the "Set Tab Stops" dialog: one edit box for the tab width
// in characters, a whole number from 1 to 16. OK with any other text shows
// the range message and keeps the dialog open.
#pragma once

#include <QDialog>

class MessagePort;
class QLineEdit;

class TabStopsDialog : public QDialog {
  Q_OBJECT
public:
  static constexpr int minimum = 1;
  static constexpr int maximum = 16;

  TabStopsDialog(int characters, MessagePort &messages, QWidget *parent = nullptr);

  // The width entered, valid once the dialog was accepted.
  int characters() const { return characters_; }
  QLineEdit *tabStopsEdit() const { return edit_; }

  // Takes the value when it is a whole number in range; otherwise shows the
  // range message and leaves the dialog open with the text selected.
  void accept() override;

private:
  MessagePort &messages_;
  QLineEdit *edit_;
  int characters_;
};
