// The output window: COutDoc and COutVw, always read-only. Idle, it
// shows the output file.
#pragma once

#include "e_edit_view.h"
#include "text_document.h"

class COutVw : public CEEditView {
  Q_OBJECT
public:
  COutVw(EditServices &services, QWidget *parent = nullptr)
      : CEEditView(QStringLiteral("Output"), services, parent) {
    setReadOnly(true);
  }

Q_SIGNALS:
  // The line (from 1) under a double click.
  void lineDoubleClicked(int line);

protected:
  void mouseDoubleClickEvent(QMouseEvent *event) override;
};

class COutDoc : public CTextDoc {
  Q_OBJECT
public:
  using CTextDoc::CTextDoc;
  // Shows the output file; a missing file leaves the text as it is.
  void loadFromFile(const QString &outputPath);
  void updateTitle(const QString &outputPath);
};
