// The debugger's two ports to the user: message boxes (with their beeps)
// and dialogs (file, font and the program's own dialogs). The program uses
// the Qt implementations of qt_ports.h; tests put scripted ones in their
// place, so no test ever waits on a modal window.
#pragma once

#include <QFont>
#include <QString>
#include <optional>

class QDialog;
class QPrinter;
class QWidget;

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
  QString caption;
  QString text;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  QWidget *owner = nullptr; // null: owned by no window
  bool beep = false;        // play the icon's sound just before the box
};

class MessagePort {
public:
  virtual ~MessagePort() = default;
  virtual MessageAnswer show(const MessageRequest &request) = 0;
  // The system sound of an icon, without a box.
  virtual void beep(MessageIcon icon) = 0;
};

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
