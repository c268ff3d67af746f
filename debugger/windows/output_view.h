// The output window: OutputDocument and OutputView, always read-only. Idle, it
// shows the output file.
#pragma once

#include "editor/edit_view.h"
#include "windows/text_document.h"

class OutputView : public EditView {
  Q_OBJECT
public:
  OutputView(EditServices &services, QWidget *parent = nullptr)
      : EditView(QStringLiteral("Output"), services, parent) {
    setReadOnly(true);
  }

Q_SIGNALS:
  // The line (from 1) under a double click.
  void lineDoubleClicked(int line);

protected:
  void mouseDoubleClickEvent(QMouseEvent *event) override;
};

class OutputDocument : public TextDocument {
  Q_OBJECT
public:
  using TextDocument::TextDocument;
  // Shows the output file; a missing file leaves the text as it is.
  void loadFromFile(const QString &outputPath);
  void updateTitle(const QString &outputPath);
};
