// FileTextEdit: QPlainTextEdit made into the plain-text editor under every
// document window: a file's bytes in and out unchanged (FileText), no limit
// that cuts a file, a plain-text clipboard, tab stops measured in quarter
// characters, line geometry for the windows above it, and a read-only mode
// in which the caret still moves by keys.
#pragma once

#include "editor/file_part.h"
#include "editor/file_text.h"
#include "editor/shaped_line_cache.h"
#include "editor/stepwise_text_loader.h"
#include "editor/table_colours.h"

#include <QFile>
#include <QPlainTextEdit>
#include <memory>
#include <optional>

class QLabel;

class FileTextEdit : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit FileTextEdit(QWidget *parent = nullptr);

  // The whole file is shown; its encoding, line-end style and CR mark are
  // kept for fileBytes.
  void setFileBytes(const QByteArray &bytes);
  // Shows an open file: read and shown at once when small; from
  // stepwiseFromBytes on read and decoded on a worker thread and shown in
  // steps; from FilePart::partFromBytes on only its first lines are read
  // and shown, read-only, with a line above the text saying so.
  static constexpr qsizetype stepwiseFromBytes = 1024 * 1024;
  void loadFile(QFile &file);
  // The part of a file shown, or nothing when the view shows a whole file
  // or other text.
  const std::optional<FilePart> &shownPart() const { return part_; }
  // The file the part shown comes from is now at `path` (a whole copy).
  void partNowFrom(const QString &path);
  // The line above the text that says what part of the file is shown, and
  // what the window's own commands do with the file, added to it.
  QLabel *partNote() const { return partNote_; }
  void setPartNoteAddition(const QString &addition) { partNoteAddition_ = addition; }
  // A line of the caller's in place of the part note (empty: none), for a
  // text that is some other part of a file than its first lines.
  void setNote(const QString &note);
  // The same as setFileBytes for a big file, in pieces between the
  // window's events (see StepwiseTextLoader): the window is read-only
  // while the text comes in, takes the read-only state asked for meanwhile
  // at the end, and signals loadingFinished.
  void setFileBytesInSteps(QByteArray bytes);
  bool isLoading() const;
  // The rest of the text at once, for a caller that needs all of it now.
  void finishLoading();
  // Gives up a load; the text that came in stays.
  void stopLoading();
  // Held, a load takes no more pieces until let go (a load started while
  // held waits as well).
  void holdLoading(bool hold);
  // Hides QPlainTextEdit::setPlainText: new text ends a load under way.
  void setPlainText(const QString &text);
  QByteArray fileBytes() const;
  FileText::Encoding fileEncoding() const { return encoding_; }
  // The encoding the text is saved in from now on.
  void setFileEncoding(FileText::Encoding encoding) { encoding_ = encoding; }
  FileText::LineEnd fileLineEnd() const { return lineEnd_; }
  // The text exactly as held, lines joined by '\n' (toPlainText would turn
  // no-break spaces into blanks).
  QString viewText() const;

  // Width of the 52 letters A-Z and a-z in the view's font, divided by 26,
  // plus 1, halved.
  int averageCharWidth() const;
  // Text height of the view's font, in pixels.
  int lineHeight() const;
  // Tab stops in quarters of the average character width.
  void setTabStopQuarters(int quarters);
  int tabStopQuarters() const { return tabQuarters_; }
  // Pixels of one tab stop for the current font.
  int tabWidth() const { return tabWidth_; }

  // The 1-based line under a vertical position of the viewport; below the
  // last line the count goes on by the line height.
  int lineAtPoint(int y) const;
  // The 1-based line of the selection start.
  int caretLine() const;
  // Removes line n (1-based) with its line break (the last line with the
  // break before it); nothing when n is no line.
  void deleteLine(int n);

  // The file's text set aside, with its form, while the view shows other
  // text for a while (the engine's input at a stop), so that it can come
  // back unchanged without being read and laid out again. A text still
  // coming in is not set aside but given up (hasParkedText stays false).
  void parkFileText();
  bool hasParkedText() const { return parked_ != nullptr; }
  bool parkedTextModified() const;
  // Shows the parked text again; false when there is none.
  bool restoreParkedText();
  void dropParkedText();

  // The text shown in the table language's colours, or (nothing) plain.
  void setTableSyntax(std::optional<TableColours> colours);
  bool showsTableSyntax() const { return syntax_.has_value(); }

  // Hides QPlainTextEdit::setReadOnly: read-only keeps the caret moving by
  // keys (Qt::TextSelectableByKeyboard). During a load the state asked for
  // is kept for its end. A part of a file stays read-only: no edit of it
  // could be saved without losing the rest of the file.
  void setReadOnly(bool readOnly);

Q_SIGNALS:
  void loadingFinished();

protected:
  QMimeData *createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData *source) const override;
  void insertFromMimeData(const QMimeData *source) override;
  void changeEvent(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  void applyTabStops();
  void loadPart(QFile &file);
  // Shows or hides the part note for part_.
  void showPartNote();
  void setPart(std::optional<FilePart> part);
  void showDocument(QTextDocument *document);

  FileText::Encoding encoding_ = FileText::Encoding::Utf8;
  FileText::LineEnd lineEnd_ = FileText::LineEnd::Lf;
  QChar crMark_ = QChar(fileTextCrMark);
  int tabQuarters_ = 32;
  int tabWidth_ = 0;
  void takeForm(const FileText &form);
  // Gives the document the highlighter its byte marks and table syntax
  // need, or takes it away when they need none.
  void updateHighlighter(bool rehighlight);
  bool byteMarks_ = false;
  std::optional<TableColours> syntax_;
  // A load begins: read-only until it ends, with the state asked for kept.
  void startLoading();
  void endLoading();

  StepwiseTextLoader *loader_;
  // The read-only state last asked for (setReadOnly): shown unless a load
  // is under way or a part of a file is shown, and again when they end.
  bool readOnlyAsked_ = false;
  void showReadOnly(bool readOnly);
  // The parked text: its document (owned here while parked) and its form.
  std::unique_ptr<QTextDocument> parked_;
  FileText parkedForm_;
  std::optional<FilePart> parkedPart_;
  std::optional<FilePart> part_;
  QLabel *partNote_;
  QString partNoteAddition_;
  QString note_;
  ShapedLineCache shapedLines_;
};
