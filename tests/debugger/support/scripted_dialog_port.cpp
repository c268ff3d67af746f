/*
 * Every request is recorded before its queue is looked at, so even a cancelled dialog leaves its
 * trace; queues are used up front to back, one entry per call.
 */
#include "scripted_dialog_port.h"

std::optional<QString> ScriptedDialogPort::chooseFile(const FileDialogRequest &request) {
  fileRequests.push_back(request);
  if (files.empty()) {
    return std::nullopt;
  }
  const QString answer = files.front();
  files.pop_front();
  // A null entry still uses up its turn: with a null then "a" queued, the first call cancels and
  // the second gives "a".
  if (answer.isNull()) {
    return std::nullopt;
  }
  return answer;
}

std::optional<QFont> ScriptedDialogPort::chooseFont(const QFont &initial, const QString &,
                                                    QWidget *) {
  fontRequests.push_back(initial);
  if (fonts.empty()) {
    return std::nullopt;
  }
  std::optional<QFont> answer = fonts.front();
  fonts.pop_front();
  return answer;
}

int ScriptedDialogPort::run(QDialog &dialog) {
  dialogTitles.append(dialog.windowTitle());
  if (dialogs.empty()) {
    return QDialog::Rejected;
  }
  std::function<int(QDialog &)> script = dialogs.front();
  // Popped before the call, so a script that opens another dialog gets the next entry, not itself.
  dialogs.pop_front();
  return script(dialog);
}

bool ScriptedDialogPort::choosePrinter(QPrinter &printer, QWidget *) {
  ++printerRequests;
  if (printers.empty()) {
    return false;
  }
  std::function<bool(QPrinter &)> script = printers.front();
  printers.pop_front();
  return script(printer);
}

bool ScriptedDialogPort::setUpPrinter(QPrinter &printer, QWidget *owner) {
  // Shares the queue and the count with choosePrinter, so entries must be queued in call order
  // across both.
  return choosePrinter(printer, owner);
}
