// A dialog port for the debugger's benchmarks: every dialog is cancelled.
#pragma once

#include "platform/dialog_port.h"

#include <QDialog>

class QuietDialogs : public DialogPort {
public:
  std::optional<QString> chooseFile(const FileDialogRequest &) override { return std::nullopt; }
  std::optional<QFont> chooseFont(const QFont &, const QString &, QWidget *) override {
    return std::nullopt;
  }
  int run(QDialog &) override { return QDialog::Rejected; }
  bool choosePrinter(QPrinter &, QWidget *) override { return false; }
  bool setUpPrinter(QPrinter &, QWidget *) override { return false; }
};
