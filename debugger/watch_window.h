// The watch window: CWatDoc holds the watched store and switch names,
// CWatVw shows the watch text, read-only.
#pragma once

#include "e_edit_view.h"
#include "text_document.h"

#include <QStringList>

class CWatVw : public CEEditView {
  Q_OBJECT
public:
  CWatVw(EditServices &services, QWidget *parent = nullptr)
      : CEEditView(QStringLiteral("Watch"), services, parent) {
    setReadOnly(true);
  }

Q_SIGNALS:
  // The right mouse button asks for the watch window's popup menu.
  void popupRequested(const QPoint &globalPosition);

protected:
  void contextMenuEvent(QContextMenuEvent *event) override;
};

class CWatDoc : public CTextDoc {
  Q_OBJECT
public:
  explicit CWatDoc(QObject *parent = nullptr);

  QStringList watchedStores;
  QStringList watchedSwitches;

  // The watch text while no run is in progress.
  QString idleWatchText() const;
  // Replaces the view's text with the watch text.
  void refresh();
};
