// MainWindow's saving and closing: saving a document window, the
// questions before a window or the program closes and the layout written
// at the main window's close; the window, font, Animate Delay and About
// commands.
#include "windows/main_window.h"

#include "windows/document_windows.h"
#include "windows/file_commands.h"
#include "windows/table_profile.h"
#include "windows/window_opener.h"

#include "platform/startup_paths.h"
#include "resources/string_table.h"
#include "session/recent_files.h"
#include "windows/about_dialog.h"
#include "windows/animate_delay_dialog.h"
#include "windows/input_view.h"
#include "windows/output_view.h"
#include "windows/table_view.h"
#include "windows/watch_view.h"

#include "editor/file_text.h"
#include "editor/find_replace.h"
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>

namespace {

// Saving goes from saveDocument through textFitsItsEncoding to the document's writeTo, and the
// paths and the recent list in the application state change only after the write succeeded.
// Closing the program gets its answers first: closeEvent puts the questions about unsaved text
// through mayCloseDocument, then sets closingAll_, which makes that same function agree at once
// while the windows really close. childClosing stores what a closing window leaves behind. The
// settings update that closeEvent begins outlasts a completed close and is ended by
// releaseExitSettings.
const QString kSettings = QStringLiteral("Settings");

} // namespace

namespace {

// Every kind but Table gets the input file's request; saveDocument lets no kind but these two come
// this far. Only a table gets a default suffix, as an input file may have any ending.
FileDialogRequest saveAsDialog(WindowKind kind, const CurrentFiles &files) {
  FileDialogRequest request;
  request.title = QStringLiteral("Save As");
  if (kind == WindowKind::Table) {
    request.filter = QStringLiteral("Change Files (*.vlt);;All Files (*)");
    request.defaultSuffix = QStringLiteral("vlt");
  } else {
    request.filter = QStringLiteral("All Files (*)");
  }
  request.save = true;
  request.askBeforeReplace = true;
  request.directory = dialogFolder(
      kind == WindowKind::Table ? DialogSubject::Table : DialogSubject::Input, files, true);
  return request;
}

} // namespace

// Runs before anything is written, so a refusal leaves the file on disk as it was. A true result
// may come with the view's encoding changed to UTF-8.
bool MainWindow::textFitsItsEncoding(EditView &view, const QString &path) {
  const QString shown = view.viewText();
  const qsizetype at = firstUnencodable(shown, view.fileEncoding());
  if (at < 0) {
    return true;
  }
  const QString name = QFileInfo(path).fileName();
  if (view.fileEncoding() == FileText::Encoding::Utf8) {
    const int line = int(QStringView(shown).left(at).count(u'\n')) + 1;
    app_.messages.show({text(StringId::CaptionDebugger),
                        text(StringId::CannotWriteCharacter).arg(name).arg(line),
                        MessageIcon::Error, MessageButtons::Ok, this, true});
    return false;
  }
  // A character beyond U+FFFF takes two QChars; with a width of 1 the message would show half of
  // it.
  const qsizetype width = shown[at].isHighSurrogate() ? 2 : 1;
  const MessageAnswer answer =
      app_.messages.show({text(StringId::CaptionDebugger),
                          text(StringId::CannotHoldCharacters).arg(name, shown.mid(at, width)),
                          MessageIcon::Warning, MessageButtons::OkCancel, this, true});
  if (answer != MessageAnswer::Ok) {
    return false;
  }
  // The change stays with the view and is not limited to this one save.
  view.setFileEncoding(FileText::Encoding::Utf8);
  return true;
}

// Output and watch windows have nothing to save and count as saved, so a caller need not tell the
// kinds apart.
bool MainWindow::saveDocument(DocumentWindow &child, bool askForName) {
  const WindowKind kind = child.kind();
  if (kind != WindowKind::Table && kind != WindowKind::Input) {
    return true;
  }
  QString path = child.document()->path();
  if (askForName || path.isEmpty()) {
    FileDialogRequest request = saveAsDialog(kind, files_->currentFiles());
    request.owner = this;
    const std::optional<QString> chosen = app_.dialogs.chooseFile(request);
    if (!chosen) {
      return false;
    }
    path = *chosen;
  }
  // Must be worked out before setPath below makes the two paths equal. A table without a name has
  // an empty path, so its first save counts as renamed too.
  const bool renamed = path != child.document()->path();
  if (!textFitsItsEncoding(*child.view(), path)) {
    return false;
  }
  if (!child.document()->writeTo(path)) {
    app_.messages.show({text(StringId::CaptionApp), text(StringId::CannotSaveFile).arg(path),
                        MessageIcon::Error, MessageButtons::Ok, this, true});
    return false;
  }
  // An input file has neither a profile nor a place in the recent list, so its save ends here.
  if (kind == WindowKind::Input) {
    app_.state.inputPath = path;
    qobject_cast<InputDocument *>(child.document())->updateTitle(path);
    return true;
  }
  auto *table = qobject_cast<TableDocument *>(child.document());
  table->setPath(path);
  table->updateTitle();
  app_.state.tablePath = path;
  addRecentFile(app_.state.recentFiles, path);
  // A plain Save under the same name leaves the profile where it is.
  if (renamed) {
    profile_->takeOver(path);
  }
  return true;
}

// False means that the window has to stay open. The two early exits stand for a question already
// answered or not wanted.
bool MainWindow::mayCloseDocument(DocumentWindow &child) {
  if (closingAll_ || closingWithoutQuestion_ == &child) {
    return true;
  }
  const bool savable = child.kind() == WindowKind::Table || child.kind() == WindowKind::Input;
  if (!savable || !child.document()->isModified()) {
    return true;
  }
  const MessageAnswer answer = app_.messages.show(
      {text(StringId::CaptionApp), text(StringId::SaveChanges).arg(child.document()->title()),
       MessageIcon::Question, MessageButtons::YesNoCancel, this, false});
  if (answer == MessageAnswer::Cancel) {
    return false;
  }
  // No drops the changes. Yes allows the close only when the save succeeded, so a cancelled Save
  // As or a failed write keeps the window and its text.
  return answer == MessageAnswer::No || saveDocument(child);
}

// The placement is read from the child itself, so this has to run while the window still exists.
void MainWindow::childClosing(DocumentWindow &child) {
  if (child.kind() == WindowKind::Table) {
    profile_->close();
  } else if (child.kind() == WindowKind::Watch) {
    profile_->writeWatches();
  }
  app_.settings.writeString(kSettings, child.placementKey(), formatPlacement(child.placement()));
  windows_->forget(child);
}

// The exemption holds for this one window and only during close(); other windows still ask. Null
// is ignored.
void MainWindow::closeWithoutQuestion(DocumentWindow *child) {
  if (child == nullptr) {
    return;
  }
  closingWithoutQuestion_ = child;
  child->close();
  closingWithoutQuestion_ = nullptr;
}

// Has to run before the document windows close, or each of them would be recorded as 20, not open.
// With only the table and the input open, those two get 21 and the others 20.
void MainWindow::writeLayoutSettings() {
  ChildWindowStates states;
  states.input = windows_->input() ? 21 : 20;
  states.table = windows_->table() ? 21 : 20;
  states.output = windows_->output() ? 21 : 20;
  states.watch = windows_->watch() ? 21 : 20;
  app_.settings.writeString(kSettings, QStringLiteral("ChildWindowsStates"), states.format());
  WindowPlacement placement;
  placement.flags = isMaximized() ? 2 : 0;
  placement.showCommand = isMaximized() ? 3 : 1;
  // The geometry outside the maximized state, so that a maximized window still has a size to
  // return to.
  placement.normal = normalGeometry();
  app_.settings.writeString(kSettings, QStringLiteral("MainWindowPos"), formatPlacement(placement));
  app_.settings.writeInt(kSettings, QStringLiteral("ShowCmd"), isMaximized() ? 3 : 1);
  app_.settings.writeInt(QStringLiteral("General"), QStringLiteral("Color"), toolbarColor_);
  app_.settings.writeInt(QStringLiteral("General"), QStringLiteral("ToolTips"), toolTips_);
  find_->saveHistories(app_.settings);
}

// A refusal of either question, ending the run or saving a document, ignores the event and leaves
// every window open. quitDuringRun is emitted only after the last answer, so a cancelled close
// never ends the run.
void MainWindow::closeEvent(QCloseEvent *event) {
  const bool running = debugRunning();
  if (running) {
    const MessageAnswer answer =
        app_.messages.show({text(StringId::CaptionExit), text(StringId::ExitQuestion),
                            MessageIcon::None, MessageButtons::YesNo, this, false});
    if (answer != MessageAnswer::Yes) {
      event->ignore();
      return;
    }
    // The children close without objection now.
    closingDuringRun_ = true;
  }
  // From here to the end of the exit, the settings go to disk in one
  // write, so that a program killed meanwhile leaves the old file whole.
  if (!settingsHeldForExit_) {
    // The flag keeps beginUpdate and endUpdate paired when another close event arrives before the
    // settings are released.
    app_.settings.beginUpdate();
    settingsHeldForExit_ = true;
  }
  writeLayoutSettings();
  for (DocumentWindow *child : {windows_->table(), windows_->input()}) {
    // Saves already made are not undone: Yes for the table and then Cancel for the input leaves
    // the table saved and both windows open.
    if (child != nullptr && !mayCloseDocument(*child)) {
      // The close is cancelled: the run goes on as it was.
      closingDuringRun_ = false;
      releaseExitSettings();
      event->ignore();
      return;
    }
  }
  if (running) {
    Q_EMIT quitDuringRun();
  }
  // A document whose changes were given up with No is still modified, so without this flag its
  // close would ask a second time.
  closingAll_ = true;
  for (DocumentWindow *child :
       {windows_->table(), windows_->input(), windows_->output(), windows_->watch()}) {
    if (child != nullptr) {
      child->close();
    }
  }
  closingAll_ = false;
  QMainWindow::closeEvent(event);
}

// Serves both the cancelled close and the end of the exit; a call with nothing held does nothing.
void MainWindow::releaseExitSettings() {
  if (settingsHeldForExit_) {
    settingsHeldForExit_ = false;
    app_.settings.endUpdate();
  }
}

// An open window is only brought to the front and the arrangement stays; a newly opened one has
// all windows tiled again. The output and watch commands work the same way.
void MainWindow::onWindowInput() {
  if (windows_->input() != nullptr) {
    activate(windows_->input());
    return;
  }
  opener_->openInputWindow();
  tileWindows();
}

void MainWindow::showTableWindow() {
  if (windows_->table() != nullptr) {
    activate(windows_->table());
    return;
  }
  files_->openTable();
}

void MainWindow::onWindowOutput() {
  if (windows_->output() != nullptr) {
    activate(windows_->output());
    return;
  }
  opener_->openOutputWindow();
  tileWindows();
}

void MainWindow::onWindowWatch() {
  if (windows_->watch() != nullptr) {
    activate(windows_->watch());
    return;
  }
  opener_->openWatchWindow();
  tileWindows();
}

// The dialog starts from the active window's font, even when the choice is meant for all windows.
// Without an active view nothing happens.
void MainWindow::onSetFont(bool allWindows) {
  DocumentWindow *active = activeChild();
  if (active == nullptr || active->view() == nullptr) {
    return;
  }
  const FontDescription current = active->view()->displayFont();
  const std::optional<QFont> chosen =
      app_.dialogs.chooseFont(current.toFont(), QStringLiteral("Font"), this);
  if (!chosen) {
    return;
  }
  // QFont carries no character set, so the current one is passed along.
  const FontDescription font = FontDescription::fromFont(*chosen, current.charSet);
  active->view()->setDisplayFont(font);
  if (!allWindows) {
    return;
  }
  for (DocumentWindow *child :
       {windows_->table(), windows_->watch(), windows_->output(), windows_->input()}) {
    if (child != nullptr && child != active && child->view() != nullptr) {
      child->view()->setDisplayFont(font);
    }
  }
}

void MainWindow::onSetAnimateDelay() {
  AnimateDelayDialog dialog(app_.run.animateDelay, app_.messages, this);
  // A cancelled dialog leaves the delay as it was.
  if (app_.dialogs.run(dialog) == QDialog::Accepted) {
    app_.run.animateDelay = dialog.delay();
  }
}

void MainWindow::onAbout() {
  AboutDialog dialog(this);
  app_.dialogs.run(dialog);
}
