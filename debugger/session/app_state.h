// AppState: what the application keeps between its windows: the three
// file paths, the command-line flags and the arrangement of the children.
#pragma once

#include "editor/page_setup.h"
#include "session/margin_settings.h"

#include <QString>
#include <QStringList>

// How the document windows stand: tiled or cascaded by the last such
// command (and arranged again so when the main window changes size), or
// where they were placed at start-up from the settings (left as they are).
enum class Arrangement { Tiled, Cascaded, AsPlaced };

struct AppState {
  QString inputPath;
  QString tablePath;
  QString outputPath;
  bool quietOverwrite = false;      // -q
  bool noCompletionMessage = false; // -n
  int showState = 3;                // "ShowCmd": 3 maximized, 1 normal
  Arrangement arrangement = Arrangement::Tiled;
  QStringList recentFiles; // tables opened or saved, newest first
  QString profilePath;     // the open table's profile; empty for a new table
  PageSetup pageSetup;     // the print header and footer, section "PageSetup"
  // What a stop shows: the input file around the run's position
  // ("InputInContext"), every store and switch of the table ("WatchAll").
  bool inputInContext = true;
  bool watchAll = false;
  MarginSettings margin;          // the table window's line numbers and hit counts shown
  bool syntaxHighlighting = true; // "SyntaxHighlighting" in "Settings"
};
