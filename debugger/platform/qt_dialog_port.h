// The dialog port as the program uses it: real Qt modal dialogs.
#pragma once

#include "platform/dialog_port.h"

class QtDialogPort : public DialogPort {
public:
  std::optional<QString> chooseFile(const FileDialogRequest &request) override;
  std::optional<QFont> chooseFont(const QFont &initial, const QString &title,
                                  QWidget *owner) override;
  int run(QDialog &dialog) override;
  bool choosePrinter(QPrinter &printer, QWidget *owner) override;
  bool setUpPrinter(QPrinter &printer, QWidget *owner) override;
};
