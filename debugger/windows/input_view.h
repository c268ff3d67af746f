// The input window: InputDocument and InputView. Idle, it shows the input file and
// lets the user edit it; Save writes it back to the input path.
#pragma once

#include "editor/edit_view.h"
#include "resources/string_table.h"
#include "session/input_context.h"
#include "windows/text_document.h"

#include <QDateTime>

class DialogPort;

class InputView : public EditView {
  Q_OBJECT
public:
  InputView(EditServices &services, QWidget *parent = nullptr)
      : EditView(QStringLiteral("Input"), services, parent) {
    setPartNoteAddition(text(StringId::InputPartUse));
  }
};

class InputDocument : public TextDocument {
  Q_OBJECT
public:
  using TextDocument::TextDocument;
  // Shows the input file. While it cannot be opened the Set Input File
  // dialog asks for another; a cancel empties `inputPath` and shows the
  // error text read-only.
  void refreshFromFile(QString &inputPath, DialogPort &dialogs);
  // Sets the title and the document's path from the input path.
  void updateTitle(const QString &inputPath);
  // The window is about to show the engine's input at a stop: the file's
  // text is set aside (when it is the window's text) to come back after
  // the run.
  void showingEngineInput();
  // At a stop with "Input in Context": the part of the input file around
  // the run's position, the text before the match dimmed, the match
  // selected and highlighted at its place, the caret on it. A part of the
  // file (not the whole of it) is said so in `note`.
  void showInContext(const InputContext::Stop &stop, const QString &note);
  // The window no longer shows a part of the file in context.
  void leaveContext();

private:
  bool stillShows(const QString &inputPath) const;
  // The window (or the text set aside at a stop) holds edits of that file
  // that were not saved.
  bool holdsUnsavedEdits(const QString &inputPath) const;

  // The file whose whole text the window shows, as it was when read.
  QString shownFile_;
  qint64 shownSize_ = -1;
  QDateTime shownTime_;
  bool inContext_ = false; // the view shows a part of the file at a stop
};
