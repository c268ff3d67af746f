/*
 * Moves text in and out of a plain-text editor as UTF-8 bytes.
 */
#pragma once
#include <QPlainTextEdit>
class CLEditView : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit CLEditView(QWidget *parent = nullptr) : QPlainTextEdit(parent) {}
  void setFileBytes(const QByteArray &bytes) { setPlainText(QString::fromUtf8(bytes)); }
  QByteArray fileBytes() const { return toPlainText().toUtf8(); }
  /* Block numbers start at 0, lines at 1. */
  int caretLine() const { return textCursor().blockNumber() + 1; }
};
