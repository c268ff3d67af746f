// The watch window: WatchDocument holds the watch list, WatchView shows its
// text, read-only.
#pragma once

#include "editor/edit_view.h"
#include "session/value_changes.h"
#include "session/watch_list.h"
#include "windows/text_document.h"

#include <QStringList>

struct DebugRun;

class WatchView : public EditView {
  Q_OBJECT
public:
  WatchView(EditServices &services, QWidget *parent = nullptr)
      : EditView(QStringLiteral("Watch"), services, parent) {
    setReadOnly(true);
  }

Q_SIGNALS:
  // The right mouse button asks for the watch window's popup menu.
  void popupRequested(const QPoint &globalPosition);
  // A double click on a line (from 0) of the watch text.
  void lineDoubleClicked(int line);

protected:
  void contextMenuEvent(QContextMenuEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
};

class WatchDocument : public TextDocument {
  Q_OBJECT
public:
  explicit WatchDocument(QObject *parent = nullptr);

  WatchList &watches() { return watches_; }
  const WatchList &watches() const { return watches_; }
  // Replaces the view's text with the watch text: the engine's answers
  // while `run` stands in a callback, the idle texts otherwise.
  void refresh(const DebugRun &run);
  // Watch All: every store and switch of the table shown after the watches.
  void setWatchAll(bool on) { watchAll_ = on; }
  // Colours the lines marked as changed since the last stop.
  void markChangedLines();

private:
  WatchList watches_;
  bool watchAll_ = false;
  ValueChanges changes_;
};
