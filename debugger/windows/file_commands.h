// FileCommands: the File menu's commands. New and Open Vel Table, the
// recent tables, Set Input and Output File, File Open, Save and Save As,
// Exit, Page Setup and Print Setup. It works on the main window's document
// windows through the window's own operations (open, close, tile), so that
// the main window keeps the windows and this class the file decisions.
#pragma once

#include "platform/current_files.h"
#include "platform/dialog_port.h"
#include "resources/command_info.h"

#include <QString>

class DocumentWindow;
class MainWindow;
struct AppContext;

class FileCommands {
public:
  FileCommands(MainWindow &window, AppContext &app);

  // Carries out a File menu command; false for any other command.
  bool run(CommandId id);

  // Open Vel Table: asks whether the open table may close, then for the
  // file; false when either is refused or the file cannot be read.
  bool openTable();
  // A table from the File menu's recent list; one that cannot be read is
  // said so and leaves the list, the open table staying open.
  void openRecentFile(const QString &path);

  // The files the user works on: the open table's path, else the set ones.
  CurrentFiles currentFiles() const;

private:
  void newTable();
  // Opens a table file as the table document in place of the open one.
  bool openTableFile(const QString &path);
  void setInputFile();
  void setOutputFile();
  // File Open: the Open command of the active window's kind.
  void openForActiveWindow();
  FileDialogRequest fileDialog(DialogSubject subject);
  DocumentWindow *tableWindow() const;
  DocumentWindow *inputWindow() const;

  MainWindow &window_;
  AppContext &app_;
};
