// InputContext: the input file around the run's position at a stop, as
// the input window shows it with "Input in Context": the part of the file
// (InputContextWindow), where the current match lies in it
// (InputPosition) and in its text, and the match's line, column and byte
// offset in the whole file for the status bar.
//
// Entry point: locate(), at every stop; reset() when a run ends.
#pragma once

#include "editor/file_text.h"
#include "session/engine_input.h"
#include "session/input_context_window.h"
#include "session/input_line_counter.h"
#include "session/input_position.h"

#include <QString>
#include <optional>

class InputContext {
public:
  struct Stop {
    InputContextWindow::Part part;
    InputSpan span;          // file offsets of the match
    qint64 line = 1;         // the match's line in the file, from 1
    qint64 column = 1;       // its column in characters, from 1
    qsizetype matchFrom = 0; // character indices of the match in form().text
    qsizetype matchTo = 0;
    bool newPart = true; // the part differs from the one of the last stop
  };

  // Nothing when the file cannot be read or the engine's text is not the
  // file's (see InputPosition): the window then shows the engine's text.
  // `readEnd`, `lastReadStart`, `lastPieceTaken`: see InputPosition.
  std::optional<Stop> locate(const EngineInput &input, qint64 readEnd, qint64 lastReadStart,
                             bool lastPieceTaken, bool textMode, const QString &path);
  // The text form of the last part located.
  const FileText &form() const { return form_; }
  void reset();

private:
  InputLineCounter lines_;
  QString formPath_;
  qint64 formStart_ = -1;
  qsizetype formBytes_ = -1;
  qint64 formFileBytes_ = -1;
  FileText form_;
};

// The status bar's text for a stop: "Input line 3, column 7, byte 1,234".
QString inputPositionText(const InputContext::Stop &stop);
// The line above the text: which bytes of how big a file a part is, and
// whether the place may be a repeat away; empty for a whole file's
// certain place.
QString inputContextNote(const InputContext::Stop &stop, const QString &path);
