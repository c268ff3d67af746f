// The debugger's port to dialogs: file, font and printer dialogs and the
// program's own. The program uses QtDialogPort; tests put a scripted one in
// its place, so no test ever waits on a modal window.
#pragma once

#include <QFont>
#include <QString>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

struct FileDialogRequest {
  QString title;
  QString filter; // Qt's form: "Vel Tables (*.vel *.vlt);;All Files (*)"
  QString defaultSuffix;
  QString directory;
  bool save = false;             // a save dialog rather than an open dialog
  bool mustExist = false;        // open: the file must exist
  bool askBeforeReplace = false; // save: ask before replacing a file
  QWidget *owner = nullptr;
};

class DialogPort {
public:
  virtual ~DialogPort() = default;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<QString> chooseFile(const FileDialogRequest &request) = 0;
  // The chosen font, or nothing when the user cancelled.
  virtual std::optional<QFont> chooseFont(const QFont &initial, const QString &title,
                                          QWidget *owner) = 0;
  // Runs one of the program's own dialogs modally; its result code
  // (QDialog::Accepted or Rejected). A scripted port fills in the fields.
  virtual int run(QDialog &dialog) = 0;
  // The print dialog; true when the user chose to print (the printer then
  // holds the choice: a device or a PDF file).
  virtual bool choosePrinter(QPrinter &printer, QWidget *owner) = 0;
  // Print Setup: the printer's page and paper options; true on OK.
  virtual bool setUpPrinter(QPrinter &printer, QWidget *owner) = 0;
};
