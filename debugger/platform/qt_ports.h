// The ports as the program uses them: real Qt message boxes, beeps and
// modal dialogs.
#pragma once

#include "platform/ports.h"

class QtMessagePort : public MessagePort {
public:
  MessageAnswer show(const MessageRequest &request) override;
  void beep(MessageIcon icon) override;
};

class QtDialogPort : public DialogPort {
public:
  std::optional<QString> chooseFile(const FileDialogRequest &request) override;
  std::optional<QFont> chooseFont(const QFont &initial, const QString &title,
                                  QWidget *owner) override;
  int run(QDialog &dialog) override;
  bool choosePrinter(QPrinter &printer, QWidget *owner) override;
  bool setUpPrinter(QPrinter &printer, QWidget *owner) override;
};
