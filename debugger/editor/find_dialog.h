// FindDialog (the modal "Find" dialog) and ReplaceDialog (the modeless
// "Replace" dialog). They hold their texts and options; what their buttons
// do with the histories and the view is the FindReplace object's.
#pragma once

#include "editor/search_options.h"

#include <QDialog>

class MessagePort;
class QCheckBox;
class QComboBox;
class QPushButton;

class FindDialog : public QDialog {
  Q_OBJECT
public:
  FindDialog(MessagePort &messages, QWidget *parent = nullptr);

  QComboBox *findBox() const { return find_; }
  QCheckBox *wholeWordBox() const { return wholeWord_; }
  QCheckBox *matchCaseBox() const { return matchCase_; }

  QString findText() const;
  SearchOptions options() const;
  void setOptions(const SearchOptions &options);

  // Find Next: an empty text beeps and keeps the dialog open.
  void accept() override;

private:
  MessagePort &messages_;
  QComboBox *find_;
  QCheckBox *wholeWord_;
  QCheckBox *matchCase_;
};

class ReplaceDialog : public QDialog {
  Q_OBJECT
public:
  ReplaceDialog(MessagePort &messages, QWidget *parent = nullptr);

  QComboBox *findBox() const { return find_; }
  QComboBox *replaceBox() const { return replace_; }
  QCheckBox *wholeWordBox() const { return wholeWord_; }
  QCheckBox *matchCaseBox() const { return matchCase_; }
  QPushButton *findNextButton() const { return findNext_; }
  QPushButton *replaceButton() const { return replaceOne_; }
  QPushButton *replaceAllButton() const { return replaceAll_; }

  QString findText() const;
  QString replaceText() const;
  SearchOptions options() const;

Q_SIGNALS:
  void findNextClicked();
  void replaceClicked();
  void replaceAllClicked();

private:
  // An empty find text beeps and puts the focus into the find box.
  void onButton(void (ReplaceDialog::*signal)());

  MessagePort &messages_;
  QComboBox *find_;
  QComboBox *replace_;
  QCheckBox *wholeWord_;
  QCheckBox *matchCase_;
  QPushButton *findNext_;
  QPushButton *replaceOne_;
  QPushButton *replaceAll_;
};
