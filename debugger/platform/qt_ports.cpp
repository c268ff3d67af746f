// Qt's message boxes and dialogs behind the ports.
#include "platform/qt_ports.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
  switch (icon) {
  case MessageIcon::Error:
    return QMessageBox::Critical;
  case MessageIcon::Warning:
    return QMessageBox::Warning;
  case MessageIcon::Information:
    return QMessageBox::Information;
  case MessageIcon::Question:
    return QMessageBox::Question;
  case MessageIcon::None:
    break;
  }
  // None and a value outside the enumeration both end here, and the box then shows no icon.
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(MessageButtons buttons) {
  switch (buttons) {
  case MessageButtons::OkCancel:
    return QMessageBox::Ok | QMessageBox::Cancel;
  case MessageButtons::YesNo:
    return QMessageBox::Yes | QMessageBox::No;
  case MessageButtons::YesNoCancel:
    return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  case MessageButtons::Ok:
    break;
  }
  // A request for Ok leaves the switch by its break, so this line also serves as the fallback for
  // an unlisted value.
  return QMessageBox::Ok;
}

MessageAnswer answerOf(int button) {
  switch (button) {
  case QMessageBox::Cancel:
    return MessageAnswer::Cancel;
  case QMessageBox::Yes:
    return MessageAnswer::Yes;
  case QMessageBox::No:
    return MessageAnswer::No;
  // Ok has no case of its own; it is answered here.
  default:
    return MessageAnswer::Ok;
  }
}

} // namespace

MessageAnswer QtMessagePort::show(const MessageRequest &request) {
  if (request.beep) {
    beep(request.icon);
  }
  QMessageBox box(boxIcon(request.icon), request.caption, request.text, boxButtons(request.buttons),
                  request.owner);
  // The box lives on the stack and exec() is modal, so the request and its owner must stay valid
  // until the user has answered.
  return answerOf(box.exec());
}

void QtMessagePort::beep(MessageIcon) { QApplication::beep(); }

std::optional<QString> QtDialogPort::chooseFile(const FileDialogRequest &request) {
  QFileDialog dialog(request.owner, request.title, request.directory, request.filter);
  // Qt's own dialog matches name filters without regard to case, so
  // "*.vlt" also shows TABLE.VLT.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile accepts a name that does not exist yet, which saving needs. ExistingFile applies just
  // to an open request with mustExist set; with save set, mustExist has no effect.
  dialog.setFileMode(request.save || !request.mustExist ? QFileDialog::AnyFile
                                                        : QFileDialog::ExistingFile);
  // The Qt option is a negative, hence the inversion: askBeforeReplace true clears it, and Qt then
  // asks before an existing file is accepted.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.askBeforeReplace);
  if (!request.defaultSuffix.isEmpty()) {
    dialog.setDefaultSuffix(request.defaultSuffix);
  }
  // A cancelled dialog gives nothing; the test for an empty list keeps first() below from being
  // called on one.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialog.selectedFiles().first();
}

std::optional<QFont> QtDialogPort::chooseFont(const QFont &initial, const QString &title,
                                              QWidget *owner) {
  bool ok = false;
  // getFont() returns a font even after a cancel, so `ok` is what tells a choice from a cancel.
  const QFont font = QFontDialog::getFont(&ok, initial, owner, title);
  if (!ok) {
    return std::nullopt;
  }
  return font;
}

int QtDialogPort::run(QDialog &dialog) { return dialog.exec(); }

bool QtDialogPort::choosePrinter(QPrinter &printer, QWidget *owner) {
  // The dialog works on the caller's printer through the pointer, so the accepted settings are
  // found there and the result just says whether the user accepted.
  QPrintDialog dialog(&printer, owner);
  return dialog.exec() == QDialog::Accepted;
}

bool QtDialogPort::setUpPrinter(QPrinter &printer, QWidget *owner) {
  QPageSetupDialog dialog(&printer, owner);
  return dialog.exec() == QDialog::Accepted;
}
