// The table window: TableDocument, the change table document, and TableView, its
// edit view. A run compiles the table from this window's text.
#pragma once

#include "editor/edit_view.h"
#include "windows/text_document.h"

class BreakpointMargin;
class Breakpoints;
class LineTracker;
struct DebugRun;

class TableView : public EditView {
  Q_OBJECT
public:
  TableView(EditServices &services, Breakpoints &breakPoints, const DebugRun &run,
            QWidget *parent = nullptr);

  BreakpointMargin *margin() const { return margin_; }
  // Breakpoints (and compile-error positions) follow the edits from now
  // on; called once the table's text is in the view.
  LineTracker *startLineTracking();
  // The text in the table language's colours (following the palette,
  // light or dark), or plain.
  void setSyntaxHighlighting(bool on);
  // While a run stands still: the QuickWatch line of the store or switch
  // name under a point of the viewport, shown as its tool tip; empty
  // elsewhere and at other times.
  QString valueTipAt(const QPoint &viewportPosition) const;
  LineTracker *lineTracker() const { return tracker_; }

Q_SIGNALS:
  // The right mouse button asks for the table window's popup menu.
  void popupRequested(const QPoint &globalPosition);

protected:
  void contextMenuEvent(QContextMenuEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool viewportEvent(QEvent *event) override;

private:
  const DebugRun &run_;
  Breakpoints &breakPoints_;
  BreakpointMargin *margin_;
  LineTracker *tracker_ = nullptr;
};

class TableDocument : public TextDocument {
  Q_OBJECT
public:
  using TextDocument::TextDocument;
  // Reads the table file into the view; false when it cannot be read.
  bool open(const QString &path);
  void updateTitle();
};
