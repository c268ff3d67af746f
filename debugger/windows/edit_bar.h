// EditBar: the main window's toolbar, its buttons made from the commands'
// own actions in a fixed order, with colour or grey images and tool tips
// on or off. SearchBox: the 150-pixel search box in it, which takes the
// Find button's place while the bar lies horizontally.
#pragma once

#include "resources/command_info.h"

#include <QComboBox>
#include <QIcon>
#include <QToolBar>
#include <functional>
#include <vector>

class MessagePort;
class QStyle;
class QToolButton;

// The buttons in order, with the separators between their groups.
struct EditBarEntry {
  bool separator = false;
  CommandId command = CommandId::Find;
};
const std::vector<EditBarEntry> &editBarLayout();

// The image of a command's button: the desktop icon theme's picture under
// its freedesktop name (document-new, edit-cut, media-playback-start...)
// when the theme has it, else the style's standard picture or a glyph
// drawn on a coloured tile; with `color` off, the same picture in grey.
QIcon editBarIcon(CommandId command, bool color, const QStyle &style);

class SearchBox : public QComboBox {
  Q_OBJECT
public:
  static constexpr int boxWidth = 150;
  explicit SearchBox(MessagePort &messages, QWidget *parent = nullptr);

Q_SIGNALS:
  // Enter with a text: the text is selected and searched for.
  void searchRequested(const QString &text);
  // Escape: the focus goes back to the active view.
  void leaveRequested();

protected:
  // The keys reach the box itself while it has the focus, and its line
  // edit when sent there directly: both ways are handled.
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // Enter and Escape; true when the key was consumed.
  bool handleKey(const QKeyEvent &key);

  MessagePort &messages_;
};

class EditBar : public QToolBar {
  Q_OBJECT
public:
  // `color` picks colour or grey images; `toolTips` whether the buttons
  // show their tool tips.
  EditBar(const std::function<QAction *(CommandId)> &actionOf, MessagePort &messages, bool color,
          bool toolTips, QWidget *parent = nullptr);

  SearchBox *searchBox() const { return searchBox_; }
  QToolButton *findButton() const { return findButton_; }
  // Whether the search box is shown (the bar lies horizontally).
  bool searchBoxShown() const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void placeSearchBox(Qt::Orientation orientation);

  SearchBox *searchBox_;
  QToolButton *findButton_;
  QAction *searchBoxAction_ = nullptr;
  QAction *findButtonAction_ = nullptr;
  bool toolTips_;
};
