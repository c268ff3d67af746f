/*
 * Turns File menu commands into operations on the main window's document windows and on the paths
 * kept in app_.state. run() picks the handler. Opening a table or setting the input file follows
 * one path: ask whether the shown document may close, let the user choose a file, store its path,
 * close the old window and open a new one in its place. An output file needs no question and is
 * loaded into the window already there. The question has to come before closeWithoutQuestion(),
 * which does not ask again.
 */
#include "windows/file_commands.h"

#include "editor/view_printing.h"
#include "platform/startup_paths.h"
#include "resources/string_table.h"
#include "session/app_context.h"
#include "windows/input_view.h"
#include "windows/main_window.h"
#include "windows/output_view.h"
#include "windows/table_view.h"
#include "windows/window_opener.h"

#include <QFileInfo>

FileCommands::FileCommands(MainWindow &window, AppContext &app) : window_(window), app_(app) {}

// True means that the command belongs to this class, not that it succeeded: a cancelled dialog or
// a Save with no active window still gives true. MainWindow::dispatch() stops looking for another
// handler on true.
bool FileCommands::run(CommandId id) {
  switch (id) {
  case CommandId::NewVelTable:
    newTable();
    return true;
  case CommandId::OpenVelTable:
    openTable();
    return true;
  case CommandId::SetInputFile:
    setInputFile();
    return true;
  case CommandId::SetOutputFile:
    setOutputFile();
    return true;
  case CommandId::FileOpen:
    openForActiveWindow();
    return true;
  case CommandId::Save:
  case CommandId::SaveAs:
    if (DocumentWindow *child = window_.activeChild()) {
      window_.saveDocument(*child, id == CommandId::SaveAs);
    }
    return true;
  case CommandId::Exit:
    window_.close();
    return true;
  case CommandId::PageSetup:
    window_.printing().pageSetup();
    return true;
  case CommandId::PrintSetup:
    window_.printing().printSetup();
    return true;
  default:
    return false;
  }
}

DocumentWindow *FileCommands::tableWindow() const { return window_.childWindow(WindowKind::Table); }

DocumentWindow *FileCommands::inputWindow() const { return window_.childWindow(WindowKind::Input); }

// An open table that has a path wins over the stored one. A new table without a path leaves
// state.tablePath in the result.
CurrentFiles FileCommands::currentFiles() const {
  CurrentFiles files{app_.state.tablePath, app_.state.inputPath, app_.state.outputPath};
  if (const TableDocument *table = window_.tableDocument(); table && !table->path().isEmpty()) {
    files.table = table->path();
  }
  return files;
}

FileDialogRequest FileCommands::fileDialog(DialogSubject subject) {
  FileDialogRequest request = subject == DialogSubject::Table   ? tableFileDialog()
                              : subject == DialogSubject::Input ? inputFileDialog()
                                                                : outputFileDialog();
  request.directory = dialogFolder(subject, currentFiles());
  request.owner = &window_;
  return request;
}

void FileCommands::newTable() {
  app_.state.tablePath.clear();
  if (tableWindow() != nullptr) {
    if (!window_.mayCloseDocument(*tableWindow())) {
      return;
    }
    // mayCloseDocument() has already put the question, so the window is closed without a second
    // one.
    window_.closeWithoutQuestion(tableWindow());
  }
  window_.windowOpener().newTableWindow();
  window_.tileWindows();
}

bool FileCommands::openTable() {
  if (tableWindow() != nullptr && !window_.mayCloseDocument(*tableWindow())) {
    return false;
  }
  // The old table is still open here, so a cancelled dialog leaves it as it was; openTableFile()
  // closes it once a file is chosen.
  const std::optional<QString> chosen = app_.dialogs.chooseFile(fileDialog(DialogSubject::Table));
  if (!chosen) {
    return false;
  }
  return openTableFile(*chosen);
}

// Callers must have asked mayCloseDocument() first, because the open table is closed here without
// a question.
bool FileCommands::openTableFile(const QString &path) {
  app_.state.tablePath = path;
  std::optional<WindowPlacement> placement;
  if (tableWindow() != nullptr) {
    // The placement is read while the old window still exists. With no table open it stays empty,
    // and the new window keeps the place it was opened with.
    placement = tableWindow()->placement();
    window_.closeWithoutQuestion(tableWindow());
  }
  DocumentWindow *child = window_.windowOpener().openTableWindow(path);
  if (child == nullptr) {
    app_.messages.show({text(StringId::CaptionDebugger), text(StringId::CannotOpenTable).arg(path),
                        MessageIcon::Error, MessageButtons::Ok, nullptr, true});
  } else if (placement) {
    child->applyPlacement(*placement);
  }
  // Runs after a failed open too, since the old table window has closed by then.
  window_.tileWindows();
  return child != nullptr;
}

void FileCommands::openRecentFile(const QString &path) {
  if (window_.debugRunning()) {
    return;
  }
  // Checked before the question and before anything closes, so an unreadable entry does not cost
  // the user the open table.
  if (!QFileInfo(path).isReadable()) {
    app_.messages.show({text(StringId::CaptionDebugger), text(StringId::CannotOpenTable).arg(path),
                        MessageIcon::Error, MessageButtons::Ok, &window_, true});
    app_.state.recentFiles.removeAll(path);
    return;
  }
  if (tableWindow() != nullptr && !window_.mayCloseDocument(*tableWindow())) {
    return;
  }
  openTableFile(path);
}

void FileCommands::setInputFile() {
  if (inputWindow() != nullptr && !window_.mayCloseDocument(*inputWindow())) {
    return;
  }
  const std::optional<QString> chosen = app_.dialogs.chooseFile(fileDialog(DialogSubject::Input));
  if (!chosen) {
    return;
  }
  // openInputWindow() is given no path, so the new one has to be in the state before that call.
  app_.state.inputPath = *chosen;
  std::optional<WindowPlacement> placement;
  if (inputWindow() != nullptr) {
    placement = inputWindow()->placement();
    window_.closeWithoutQuestion(inputWindow());
  }
  DocumentWindow *child = window_.windowOpener().openInputWindow();
  if (placement) {
    child->applyPlacement(*placement);
  }
  window_.tileWindows();
}

void FileCommands::setOutputFile() {
  const std::optional<QString> chosen = app_.dialogs.chooseFile(fileDialog(DialogSubject::Output));
  if (!chosen) {
    return;
  }
  app_.state.outputPath = *chosen;
  // An open output window is reused and keeps its place, so no placement is carried over as for
  // tables and input.
  if (OutputDocument *document = window_.outputDocument()) {
    document->loadFromFile(app_.state.outputPath);
    document->updateTitle(app_.state.outputPath);
  } else {
    window_.windowOpener().openOutputWindow();
  }
  window_.tileWindows();
}

void FileCommands::openForActiveWindow() {
  const DocumentWindow *child = window_.activeChild();
  // No active window counts as None, which shares the Watch case: neither has a file of its own to
  // open.
  switch (child ? child->kind() : WindowKind::None) {
  case WindowKind::Table:
    openTable();
    return;
  case WindowKind::Input:
    setInputFile();
    return;
  case WindowKind::Output:
    setOutputFile();
    return;
  case WindowKind::Watch:
  case WindowKind::None:
    window_.showTableWindow();
    return;
  }
}
