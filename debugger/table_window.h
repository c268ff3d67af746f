// The table window: CVltDoc, the change table document, and CVltVw, its
// edit view. A run compiles the table from this window's text.
#pragma once

#include "e_edit_view.h"
#include "text_document.h"

class BreakpointMargin;
class CBreakPoints;
class LineTracker;
struct DebugRun;

class CVltVw : public CEEditView {
  Q_OBJECT
public:
  CVltVw(EditServices &services, CBreakPoints &breakPoints, const DebugRun &run,
         QWidget *parent = nullptr);

  BreakpointMargin *margin() const { return margin_; }
  // Breakpoints (and compile-error positions) follow the edits from now
  // on; called once the table's text is in the view.
  LineTracker *startLineTracking();

Q_SIGNALS:
  // The right mouse button asks for the table window's popup menu.
  void popupRequested(const QPoint &globalPosition);

protected:
  void contextMenuEvent(QContextMenuEvent *event) override;

private:
  CBreakPoints &breakPoints_;
  BreakpointMargin *margin_;
  LineTracker *tracker_ = nullptr;
};

class CVltDoc : public CTextDoc {
  Q_OBJECT
public:
  using CTextDoc::CTextDoc;
  // Reads the table file into the view; false when it cannot be read.
  bool open(const QString &path);
  void updateTitle();
};
