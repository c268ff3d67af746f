// DocumentWindows: the main window's document windows, at most one of each
// kind, in its MDI area. It keeps which window is which kind, brings one
// to the front, gives a window its saved place, and tiles, cascades and
// stacks them.
#pragma once

#include "session/app_state.h"
#include "windows/document_window.h"

#include <QList>
#include <QPointer>

class IniFile;
class QMdiArea;

class DocumentWindows {
public:
  DocumentWindows(QMdiArea &area, IniFile &settings, AppState &state);

  DocumentWindow *window(WindowKind kind) const;
  DocumentWindow *table() const { return table_; }
  DocumentWindow *input() const { return input_; }
  DocumentWindow *output() const { return output_; }
  DocumentWindow *watch() const { return watch_; }
  DocumentWindow *active() const;

  // Shows a new window in the area as the window of its kind.
  void add(DocumentWindow *child);
  // A closing window is no longer the window of its kind.
  void forget(const DocumentWindow &child);

  // Brings a window to the front, restoring it when minimized.
  void activate(DocumentWindow *child);
  // Brings a window to the front as it is, minimized or not.
  void raise(DocumentWindow *child);
  // The window's place from the settings; false when they hold none.
  bool applySavedPlacement(DocumentWindow *child);

  // Tile: table, input, watch, output in that order. A maximized window
  // stays maximized when `keepMaximized`.
  void tile(bool keepMaximized);
  // Each window a title bar's height below and right of the one behind it,
  // the active one in front.
  void cascade();
  // Brings the windows to the front from the top left to the bottom right
  // (by their top, then their left edge), a maximized one last, and makes
  // the front one active.
  void stackByPlace();

private:
  // The open windows: table, input, watch, output.
  QList<DocumentWindow *> inTileOrder() const;

  QMdiArea &area_;
  IniFile &settings_;
  AppState &state_;
  QPointer<DocumentWindow> table_, input_, output_, watch_;
};
