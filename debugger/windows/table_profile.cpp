/*
 * Moves breakpoints and watches between the program's state and an ini file whose path is derived
 * from the table's. The profile path is the switch: open and takeOver set it, openNone and close
 * empty it, and nothing is written while it is empty. The watches live in the watch window's
 * document, so they take part only while that window is open.
 */
#include "windows/table_profile.h"

#include "platform/ini_file.h"
#include "platform/profile_path.h"
#include "session/app_context.h"
#include "windows/document_windows.h"
#include "windows/watch_view.h"

TableProfile::TableProfile(AppContext &app, const DocumentWindows &windows)
    : app_(app), windows_(windows) {}

WatchDocument *TableProfile::watchDocument() const {
  return windows_.watch() ? qobject_cast<WatchDocument *>(windows_.watch()->document()) : nullptr;
}

void TableProfile::open(const QString &tablePath) {
  app_.state.profilePath = profilePathFor(tablePath);
  const IniFile profile(app_.state.profilePath);
  app_.breakpoints.clearAll();
  app_.breakpoints.readProfile(profile);
  if (WatchDocument *watch = watchDocument()) {
    watch->watches().read(profile);
    // The window's text is built from the list, so it is stale until this refresh.
    watch->refresh(app_.run);
  }
}

void TableProfile::openNone() { app_.state.profilePath.clear(); }

void TableProfile::takeOver(const QString &tablePath) {
  // Set before write(), which returns at once on an empty path.
  app_.state.profilePath = profilePathFor(tablePath);
  app_.breakpoints.takeOverProfile(IniFile(app_.state.profilePath));
  write();
}

void TableProfile::write() {
  if (app_.state.profilePath.isEmpty()) {
    return;
  }
  // The watches and the breakpoints go to disk together, in one write.
  IniFile profile(app_.state.profilePath);
  profile.beginUpdate();
  if (WatchDocument *watch = watchDocument()) {
    watch->watches().write(profile);
  }
  app_.breakpoints.writeProfile(profile);
  profile.endUpdate();
}

void TableProfile::close() {
  // Written before anything is cleared, or the empty lists would be saved; the path goes last
  // because write() needs it.
  write();
  app_.breakpoints.clearAll();
  if (WatchDocument *watch = watchDocument()) {
    watch->watches().clear();
    watch->refresh(app_.run);
  }
  app_.state.profilePath.clear();
}

void TableProfile::writeWatches() {
  WatchDocument *watch = watchDocument();
  if (watch == nullptr || app_.state.profilePath.isEmpty()) {
    return;
  }
  IniFile profile(app_.state.profilePath);
  profile.beginUpdate();
  watch->watches().write(profile);
  profile.endUpdate();
}
