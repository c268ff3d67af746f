// CVDMDIChildWnd: the frame of every document window. It owns the
// window's document, shows its view, refuses to close while a debug run
// is active and has its placement written when it closes.
#pragma once

#include "command_state.h"
#include "e_edit_view.h"
#include "window_placement.h"

#include <QMdiSubWindow>
#include <QPointer>

class CEEditView;
class CTextDoc;
class CVDMDIChildWnd;
class MessagePort;

// What a child frame asks of the main window.
class ChildHost {
public:
  virtual ~ChildHost() = default;
  virtual bool debugRunning() const = 0;
  virtual MessagePort &messagePort() = 0;
  // Asks about unsaved changes; false keeps the window open.
  virtual bool mayCloseDocument(CVDMDIChildWnd &child) = 0;
  // The window is about to be destroyed.
  virtual void childClosing(CVDMDIChildWnd &child) = 0;
};

class CVDMDIChildWnd : public QMdiSubWindow {
  Q_OBJECT
public:
  CVDMDIChildWnd(WindowKind kind, CTextDoc *document, CEEditView *view, ChildHost &host);

  WindowKind kind() const { return kind_; }
  CTextDoc *document() const { return document_; }
  CEEditView *view() const { return view_; }

  // The settings key of this kind's placement: "VltWindowPos", ...
  QString placementKey() const;
  WindowPlacement placement() const;
  void applyPlacement(const WindowPlacement &placement);

protected:
  void closeEvent(QCloseEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void rememberNormalGeometry();

  WindowKind kind_;
  CTextDoc *document_;
  QPointer<CEEditView> view_;
  ChildHost &host_;
  QRect normalGeometry_;
};
