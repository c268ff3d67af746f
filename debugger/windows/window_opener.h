// WindowOpener: opens the four kinds of document window, each with its new
// document and view: the table window from a file (with its profile) or
// empty, the input and output windows from their files, the watch window
// from the table's profile. It connects each view's right-click menu and
// double click to its host, and keeps the new window in DocumentWindows.
#pragma once

#include "resources/menu_popup.h"

#include <QObject>
#include <QString>
#include <vector>

class DocumentWindow;
class DocumentWindowHost;
class DocumentWindows;
class EditView;
class TableProfile;
class TableView;
class TextDocument;
class QPoint;
struct AppContext;
enum class WindowKind;

// What opening the windows needs of the main window.
class WindowOpenerHost {
public:
  virtual ~WindowOpenerHost() = default;
  // The host of each opened window's frame (whether it may close).
  virtual DocumentWindowHost &frameHost() = 0;
  // A right-click menu of the commands' actions at a screen position.
  virtual void showPopup(const std::vector<MenuItem> &items, const QPoint &globalPosition) = 0;
  // A message in the status bar that stands until the next prompt.
  virtual void setMessageText(const QString &message) = 0;
  // A table window was opened, with its text in place.
  virtual void announceTableWindow(DocumentWindow *child) = 0;
  // A double click on a line (from 1) of the output window.
  virtual void announceOutputLine(int line) = 0;
  // A double click on a line (from 0) of the watch window.
  virtual void announceWatchLine(int line) = 0;
};

class WindowOpener : public QObject {
  Q_OBJECT
public:
  WindowOpener(AppContext &app, DocumentWindows &windows, TableProfile &profile,
               WindowOpenerHost &host);

  // Each returns the new window (null on failure).
  DocumentWindow *openWatchWindow();
  DocumentWindow *openOutputWindow();
  DocumentWindow *openInputWindow();
  // Opens the table file as the table document; null when it cannot be read.
  DocumentWindow *openTableWindow(const QString &path);
  // An empty table without a name.
  DocumentWindow *newTableWindow();

private:
  DocumentWindow *addChild(WindowKind kind, TextDocument *document, EditView *view);
  TableView *createTableView();
  // A word in the status bar when the file came into the view as an 8-bit
  // file rather than UTF-8 (once its text is in).
  void sayWhenShownAsLatin1(EditView &view, const QString &path);

  AppContext &app_;
  DocumentWindows &windows_;
  TableProfile &profile_;
  WindowOpenerHost &host_;
};
