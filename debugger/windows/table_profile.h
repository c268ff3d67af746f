// TableProfile: the open table's profile, the file beside the table that
// keeps its breakpoints and watched names. Opening a table reads it; a
// table that gets a name, the watch window's close and the table window's
// close write it.
#pragma once

#include <QString>

class DocumentWindows;
class WatchDocument;
struct AppContext;

class TableProfile {
public:
  TableProfile(AppContext &app, const DocumentWindows &windows);

  // Takes the profile of the table at `tablePath`: its breakpoints in
  // place of those set, and its watches when the watch window is open.
  void open(const QString &tablePath);
  // A table without a name has no profile.
  void openNone();
  // The table was saved under `tablePath`: from now on its breakpoints and
  // watches are kept there, not only from its next opening.
  void takeOver(const QString &tablePath);
  // Writes the breakpoints and watches where the profile path says,
  // keeping them; nothing for a table without a name.
  void write();
  // The table window is closing: writes the profile, then drops its
  // breakpoints and watches.
  void close();
  // The watch window is closing: its names go to the profile.
  void writeWatches();

private:
  WatchDocument *watchDocument() const;

  AppContext &app_;
  const DocumentWindows &windows_;
};
