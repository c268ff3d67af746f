// Keeping breakpoints and compile-error positions with their table text
// while the text is edited. Every change comes from the document's own
// notification, whatever made it (typing, Delete, cut, paste, undo,
// Replace All), so nothing is missed.
//
// Entry points: splitChange, breakpointShiftFor and errorShiftFor decide;
// LineTracker applies them to a QTextDocument's changes.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class Breakpoints;
class QTextDocument;

// One plain edit: `charsRemoved` characters at `position` replaced by
// `charsAdded` characters, leaving the text with `lineCountChange` more
// lines (negative: fewer).
struct TextEdit {
  int position = 0;
  int charsRemoved = 0;
  int charsAdded = 0;
  int lineCountChange = 0;
};

// The breakpoint shift of Breakpoints::shift; lineCountChange 0: none.
struct LineShift {
  int firstLine = 1;
  int lineCountChange = 0;
};

// Errors at or after `position` move by `lengthChange`; an error that would
// move before `position` lies in removed text and is dropped.
struct PositionShift {
  int position = 0;
  int lengthChange = 0;
};

// A document reports the edits of one undo step (a Replace All, an undo)
// as one change spanning all of them. This splits the change at `position`
// (`removed` replaced by `added`, line ends as "\n") into its edits, by
// matching the unchanged lines of both texts. The edits come in order,
// each position counted in the text the edits before it have made; an
// edit holds no characters at its ends that it leaves unchanged. Ranges
// too large to compare line by line give one edit.
std::vector<TextEdit> splitChange(int position, const QString &removed, const QString &added);

// `line` (from 1) and `column` (from 0) are where the edit begins. Lines
// from that line on move, or from the next line when the edit begins inside
// its line: Enter in the middle of a line keeps that line's breakpoint,
// Enter at its start moves it; joining two lines drops the breakpoint of
// the second.
LineShift breakpointShiftFor(const TextEdit &edit, int line, int column);
PositionShift errorShiftFor(const TextEdit &edit);

// Follows one document: after every edit that alters the number of lines
// it shifts the breakpoints and emits linesShifted; after every edit of the
// text length it calls the error-position handler. It keeps a copy of the
// text to see what a change removed. It is a child of the document and
// lives as long as it. Attach it after the text is loaded (or load the
// breakpoints after the text): loading replaces every line.
class LineTracker : public QObject {
  Q_OBJECT
public:
  using ErrorShiftHandler = std::function<void(const PositionShift &)>;

  LineTracker(QTextDocument &document, Breakpoints &breakPoints);
  void setErrorShiftHandler(ErrorShiftHandler handler) { errorShift_ = std::move(handler); }

Q_SIGNALS:
  // The breakpoints were shifted; the margin redraws its visible lines.
  void linesShifted(int firstLine, int lineCountChange);

private:
  void onContentsChange(int position, int charsRemoved, int charsAdded);
  QString documentText(int from, int to) const;
  void apply(const TextEdit &edit);

  QTextDocument &document_;
  Breakpoints &breakPoints_;
  ErrorShiftHandler errorShift_;
  QString text_; // the text as of the last change, line ends as "\n"
};
