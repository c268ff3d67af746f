// FindReplace: the main window's find settings, its Find, Replace and Go
// To dialogs and its two histories, and the commands that use them on the
// active edit view: Find, Find Next, Replace, Go To and the toolbar search
// box's Enter.
#pragma once

#include "editor/history_list.h"
#include "editor/search_options.h"

#include <QPointer>
#include <QString>
#include <functional>

class ReplaceDialog;
class DialogPort;
class IniFile;
class MessagePort;
class QComboBox;
class QPlainTextEdit;
class QWidget;

class FindReplace {
public:
  // `activeView` gives the view the modeless Replace dialog works on.
  FindReplace(MessagePort &messages, DialogPort &dialogs, QWidget *owner,
              std::function<QPlainTextEdit *()> activeView);
  ~FindReplace();

  // The toolbar's box, whose list mirrors the search history.
  void setSearchBox(QComboBox *box);
  // Where a search says that it went on from the top (the status bar).
  void setStatusReporter(std::function<void(const QString &)> report);

  // "SearchHistory" and "ReplaceHistory" in the settings file.
  void loadHistories(const IniFile &settings);
  void saveHistories(IniFile &settings) const;

  void find(QPlainTextEdit &view);
  // False when nothing was searched yet: the caller runs Find instead.
  bool findNext(QPlainTextEdit &view);
  void replace(QPlainTextEdit &view);
  void goTo(QPlainTextEdit &view);
  // Enter in the toolbar's box: its text searched as typed.
  void searchFromBox(const QString &text);

  const HistoryList &searchHistory() const { return searchHistory_; }
  const HistoryList &replaceHistory() const { return replaceHistory_; }
  const QString &lastFindText() const { return findText_; }
  const SearchOptions &findOptions() const { return options_; }
  ReplaceDialog *replaceDialog() const;
  long long gotoLine() const { return gotoLine_; }

private:
  void addToSearchHistory(const QString &text);
  // Searches forward and, when nothing follows, once more from the top,
  // saying so; shows the not-found message when the text is nowhere.
  bool search(QPlainTextEdit &view, const QString &what, const SearchOptions &options);
  void notFound(const QPlainTextEdit &view);
  void takeReplaceDialogTexts();
  void onReplaceFindNext();
  void onReplace(bool all);

  MessagePort &messages_;
  DialogPort &dialogs_;
  QWidget *owner_;
  std::function<QPlainTextEdit *()> activeView_;
  std::function<void(const QString &)> reportStatus_;
  QPointer<QComboBox> searchBox_;
  QPointer<ReplaceDialog> replaceDialog_;
  HistoryList searchHistory_;
  HistoryList replaceHistory_;
  QString findText_;
  SearchOptions options_;
  long long gotoLine_ = 1;
};
