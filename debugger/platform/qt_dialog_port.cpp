// Qt's dialogs behind the dialog port.
#include "platform/qt_dialog_port.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>

std::optional<QString> QtDialogPort::chooseFile(const FileDialogRequest &request) {
  QFileDialog dialog(request.owner, request.title, request.directory, request.filter);
  // Qt's own dialog matches name filters without regard to case, so
  // "*.vlt" also shows TABLE.VLT.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving must accept a name that does not exist yet, so mustExist has an effect only on an open
  // dialog.
  dialog.setFileMode(request.save || !request.mustExist ? QFileDialog::AnyFile
                                                        : QFileDialog::ExistingFile);
  // Qt's option is the negative of the request's field: setting it turns the question off.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.askBeforeReplace);
  if (!request.defaultSuffix.isEmpty()) {
    // Qt adds this only to a name typed without a suffix: with "vlt", "greek" becomes "greek.vlt".
    dialog.setDefaultSuffix(request.defaultSuffix);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialog.selectedFiles().first();
}

std::optional<QFont> QtDialogPort::chooseFont(const QFont &initial, const QString &title,
                                              QWidget *owner) {
  bool ok = false;
  // On Cancel getFont() returns the initial font, so only the flag tells a cancel from a font left
  // unchanged.
  const QFont font = QFontDialog::getFont(&ok, initial, owner, title);
  if (!ok) {
    return std::nullopt;
  }
  return font;
}

int QtDialogPort::run(QDialog &dialog) { return dialog.exec(); }

bool QtDialogPort::choosePrinter(QPrinter &printer, QWidget *owner) {
  // The dialog works on the caller's own printer object, so the choices are already in it when
  // exec() returns.
  QPrintDialog dialog(&printer, owner);
  return dialog.exec() == QDialog::Accepted;
}

bool QtDialogPort::setUpPrinter(QPrinter &printer, QWidget *owner) {
  QPageSetupDialog dialog(&printer, owner);
  return dialog.exec() == QDialog::Accepted;
}
