// The compile errors of the last table that did not load (or the errors
// and warnings of the last check, or the warnings of the table a run
// loaded), and the walk through them that Next Error (F4), Previous Error
// (Shift+F4) and a double click in the output window's listing make.
//
// Entry points: CompileErrorList (filled by the run's compile-error
// callback, listed in the output window, walked by the two commands, and
// kept in step with edits of the table window), errorPosition (the
// engine's byte column as a character index) and the two walk steps that
// give the commands the place to select and the status text.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Where an error stands in the table text as it is now: its line and its
// column, both from 1, the column counted in bytes of the line's file form
// as the velora tool's check counts it.
struct ErrorPlace {
  int line = 0;
  int column = 0;
};

enum class Severity { Error, Warning };

class CompileError {
public:
  QString message;
  int line = 0;     // table line, counted from 1; 0 for one about the whole table
  int position = 0; // character index in the table window's text; -1 without a line
  Severity severity = Severity::Error;

  bool hasPlace() const { return position >= 0; }
};

class CompileErrorList {
public:
  void clear();
  void append(const QString &message, int line, int position, Severity severity = Severity::Error);
  // One about the whole table, with no line of its own.
  void appendWithoutPlace(const QString &message, Severity severity);

  // The next and the previous entry; nothing at either end of the list,
  // after which the next call in the same direction starts again at the
  // other end.
  std::optional<CompileError> next();
  std::optional<CompileError> previous();

  // Keeps positions in step with an edit of the table text at `position`
  // that changed its length by `lengthChange`: later entries move, and an
  // entry whose text was deleted is dropped.
  void shiftPositions(int position, int lengthChange);
  // The same for one change notification of the text: `removed`
  // characters at `position` replaced by `added` characters.
  void applyEdit(int position, int removed, int added);

  // The output window's text: empty for no errors, else the heading and
  // one line per entry, lines ending in "\r\n". Each line names the place
  // `placeOf` gives for the entry's position, so after edits the listing
  // names the lines and columns the errors stand at now. A list that holds
  // warnings says so in its heading.
  QString listing(const std::function<ErrorPlace(int position)> &placeOf) const;
  // The entry that line `listingLine` (counted from 1, the heading being
  // line 1) of the listing stands for; the current entry does not change.
  std::optional<CompileError> entryAtListingLine(int listingLine) const;

  int count() const { return int(entries_.size()); }
  bool isEmpty() const { return entries_.isEmpty(); }
  int count(Severity severity) const;
  const CompileError &at(int index) const { return entries_.at(index); }
  // -1 when no entry is current; count() after running off the start.
  int currentIndex() const { return current_; }

private:
  QList<CompileError> entries_;
  int current_ = -1;
};

// The character index in `tableText` (lines separated by '\n') of byte
// `byteColumn` (counted from 0) of line `line` (counted from 1) in the
// line's UTF-8 form: the index of the line's first character plus the
// number of characters whose bytes lie wholly within the first byteColumn
// bytes. A column past the line's end gives the line's end; a line past
// the last gives the end of the text.
int errorPosition(const QString &tableText, int line, int byteColumn);

// The column (from 1) of character `offset` of `lineText` in bytes of the
// line's file form: UTF-8, or one byte a character (a Latin-1 file).
int byteColumn(const QString &lineText, int offset, bool oneBytePerCharacter);

// One press of Next Error or Previous Error: the entry reached, if any,
// and the text for the status bar's message pane (the entry's message, or
// the end or beginning notice).
struct CompileErrorStep {
  std::optional<CompileError> entry;
  QString paneText;
};
CompileErrorStep nextErrorStep(CompileErrorList &errors);
CompileErrorStep previousErrorStep(CompileErrorList &errors);
