// A scripted dialog port for the debugger's tests: every dialog is
// recorded, and answered from a queue the test fills (or cancelled).
#pragma once

#include "platform/dialog_port.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class ScriptedDialogPort : public DialogPort {
public:
  std::optional<QString> chooseFile(const FileDialogRequest &request) override;
  std::optional<QFont> chooseFont(const QFont &initial, const QString &title,
                                  QWidget *owner) override;
  int run(QDialog &dialog) override;
  bool choosePrinter(QPrinter &printer, QWidget *owner) override;
  bool setUpPrinter(QPrinter &printer, QWidget *owner) override;

  // Answers to file dialogs in turn; nothing queued, or a null string, cancels.
  std::deque<QString> files;
  std::vector<FileDialogRequest> fileRequests;
  std::deque<std::optional<QFont>> fonts;
  std::vector<QFont> fontRequests;
  // Each of the program's own dialogs is handed to the next function, which
  // fills its fields and returns its result; nothing queued rejects it.
  std::deque<std::function<int(QDialog &)>> dialogs;
  QStringList dialogTitles;
  // The print and Print Setup dialogs: each call is handed to the next
  // function, which sets up the printer (a PDF file, say) and answers;
  // nothing queued cancels.
  std::deque<std::function<bool(QPrinter &)>> printers;
  int printerRequests = 0;
};
