// DocumentWindow: the frame of every document window. It owns the
// window's document, shows its view, refuses to close while a debug run
// is active and has its placement written when it closes.
#pragma once

#include "editor/edit_view.h"
#include "session/command_state.h"
#include "session/window_placement.h"

#include <QMdiSubWindow>
#include <QPointer>

class EditView;
class TextDocument;
class DocumentWindow;
class MessagePort;

// What a child frame asks of the main window.
class DocumentWindowHost {
public:
  virtual ~DocumentWindowHost() = default;
  virtual bool debugRunning() const = 0;
  virtual MessagePort &messagePort() = 0;
  // Asks about unsaved changes; false keeps the window open.
  virtual bool mayCloseDocument(DocumentWindow &child) = 0;
  // The window is about to be destroyed.
  virtual void childClosing(DocumentWindow &child) = 0;
};

class DocumentWindow : public QMdiSubWindow {
  Q_OBJECT
public:
  DocumentWindow(WindowKind kind, TextDocument *document, EditView *view, DocumentWindowHost &host);

  WindowKind kind() const { return kind_; }
  TextDocument *document() const { return document_; }
  EditView *view() const { return view_; }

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
  TextDocument *document_;
  QPointer<EditView> view_;
  DocumentWindowHost &host_;
  QRect normalGeometry_;
};
