// The plain-text edit view: file bytes, clipboard, tab stops and line
// geometry over QPlainTextEdit.
#include "editor/file_text_edit.h"

#include "editor/edit_document_layout.h"
#include "editor/text_highlighter.h"

#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <utility>

FileTextEdit::FileTextEdit(QWidget *parent)
    : QPlainTextEdit(parent), loader_(new StepwiseTextLoader(this)), partNote_(new QLabel(this)) {
  // No block limit is set: a file is shown whole, and a block limit would
  // also switch the document's undo history off.
  auto *own = new QTextDocument(this);
  own->setDocumentLayout(new EditDocumentLayout(own));
  showDocument(own);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  applyTabStops();
  connect(loader_, &StepwiseTextLoader::decoded, this, &FileTextEdit::takeForm);
  connect(loader_, &StepwiseTextLoader::finished, this, &FileTextEdit::endLoading);
  // A file comes in with the caret at its start, as a file set in one go.
  connect(loader_, &StepwiseTextLoader::firstPieceIn, this,
          [this] { moveCursor(QTextCursor::Start); });
  partNote_->setWordWrap(true);
  partNote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  partNote_->setAutoFillBackground(true);
  partNote_->setBackgroundRole(QPalette::ToolTipBase);
  partNote_->setForegroundRole(QPalette::ToolTipText);
  partNote_->setContentsMargins(4, 2, 4, 2);
  partNote_->hide();
}

void FileTextEdit::setFileBytes(const QByteArray &bytes) {
  setPart(std::nullopt);
  const FileText fileText = decodeFileText(bytes);
  takeForm(fileText);
  setPlainText(fileText.text);
}

void FileTextEdit::takeForm(const FileText &form) {
  encoding_ = form.encoding;
  lineEnd_ = form.lineEnd;
  crMark_ = form.crMark;
  byteMarks_ = form.hasByteMarks;
  updateHighlighter(false); // the new text is highlighted as it comes in
}

void FileTextEdit::setTableSyntax(std::optional<TableColours> colours) {
  syntax_ = std::move(colours);
  updateHighlighter(true);
}

void FileTextEdit::updateHighlighter(bool rehighlight) {
  // A document with nothing to show goes without a highlighter, which
  // would otherwise go over every line of a big file; removing one takes
  // its formats away.
  auto *highlighter = document()->findChild<TextHighlighter *>();
  if (!byteMarks_ && !syntax_) {
    delete highlighter;
    return;
  }
  if (highlighter == nullptr) {
    highlighter = new TextHighlighter(document()); // highlights the text there soon after
    rehighlight = false;
  }
  highlighter->setByteMarks(byteMarks_);
  highlighter->setTableSyntax(syntax_);
  if (rehighlight) {
    highlighter->rehighlight();
  }
}

void FileTextEdit::loadFile(QFile &file) {
  if (showsInPart(file.size())) {
    loadPart(file);
    return;
  }
  if (file.size() < stepwiseFromBytes) {
    setFileBytes(file.readAll());
    return;
  }
  setPart(std::nullopt);
  startLoading();
  loader_->startReading(document(), file.fileName());
}

void FileTextEdit::loadPart(QFile &file) {
  // A little more than the part is read, so that a CR LF pair at its end
  // stays whole.
  QByteArray head = file.read(FilePart::partShownBytes + 1);
  head.truncate(partEnd(head, FilePart::partShownBytes));
  FilePart part;
  part.path = QFileInfo(file).absoluteFilePath();
  part.shownBytes = head.size();
  part.fileBytes = file.size();
  part.shownLines = lineCount(head);
  setFileBytesInSteps(std::move(head));
  setPart(std::move(part));
}

void FileTextEdit::setPart(std::optional<FilePart> part) {
  part_ = std::move(part);
  if (!isLoading()) {
    showReadOnly(readOnlyAsked_ || part_.has_value());
  }
  showPartNote();
}

void FileTextEdit::partNowFrom(const QString &path) {
  if (part_) {
    part_->path = QFileInfo(path).absoluteFilePath();
    showPartNote();
  }
}

void FileTextEdit::setNote(const QString &note) {
  if (note != note_) {
    note_ = note;
    showPartNote();
  }
}

void FileTextEdit::showPartNote() {
  if (!part_ && note_.isEmpty()) {
    if (!partNote_->isHidden()) {
      // Only the note's room is given back: views below set margins of
      // their own (the breakpoint strip) and never show a part.
      partNote_->hide();
      partNote_->clear();
      setViewportMargins(0, 0, 0, 0);
    }
    return;
  }
  if (!note_.isEmpty()) {
    partNote_->setText(note_);
  } else {
    partNote_->setText(partNoteAddition_.isEmpty() ? partNotice(*part_)
                                                   : partNotice(*part_) + u' ' + partNoteAddition_);
  }
  // The note spans the text's width: the vertical scroll bar beside it
  // keeps the window's whole height.
  const QRect area = contentsRect();
  const int width = area.width() - verticalScrollBar()->sizeHint().width();
  const int height = partNote_->heightForWidth(width);
  partNote_->setGeometry(area.left(), area.top(), width, height);
  setViewportMargins(0, height, 0, 0);
  partNote_->show();
}

void FileTextEdit::resizeEvent(QResizeEvent *event) {
  QPlainTextEdit::resizeEvent(event);
  if (part_ || !note_.isEmpty()) {
    showPartNote(); // the note's height follows the window's width
  }
}

void FileTextEdit::paintEvent(QPaintEvent *event) {
  // The lines about to be painted keep their glyphs for the next paint.
  QTextBlock block = firstVisibleBlock();
  if (block.isValid()) {
    const int first = block.blockNumber();
    const qreal height = viewport()->height();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    QTextBlock last = block;
    for (; block.isValid() && top < height; block = block.next()) {
      top += blockBoundingRect(block).height();
      last = block;
    }
    shapedLines_.keep(document(), first, last.blockNumber());
  }
  QPlainTextEdit::paintEvent(event);
}

void FileTextEdit::setFileBytesInSteps(QByteArray bytes) {
  startLoading();
  loader_->start(document(), std::move(bytes));
}

void FileTextEdit::startLoading() {
  stopLoading();
  showReadOnly(true); // until the text is in
}

bool FileTextEdit::isLoading() const { return loader_->loading(); }

void FileTextEdit::finishLoading() { loader_->finishNow(); }

void FileTextEdit::holdLoading(bool hold) { loader_->setHeld(hold); }

void FileTextEdit::stopLoading() {
  if (loader_->loading()) {
    loader_->stop();
    endLoading();
  }
}

void FileTextEdit::endLoading() {
  showReadOnly(readOnlyAsked_ || part_.has_value());
  Q_EMIT loadingFinished();
}

void FileTextEdit::setPlainText(const QString &text) {
  setPart(std::nullopt);
  stopLoading();
  QPlainTextEdit::setPlainText(text);
}

QByteArray FileTextEdit::fileBytes() const {
  return encodeFileText(viewText(), encoding_, lineEnd_, crMark_);
}

QString FileTextEdit::viewText() const {
  const QTextDocument *doc = document();
  QString text;
  text.reserve(doc->characterCount());
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    if (block != doc->begin()) {
      text.append(u'\n');
    }
    text.append(block.text());
  }
  return text;
}

int FileTextEdit::averageCharWidth() const {
  const int letters = fontMetrics().horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return (letters / 26 + 1) / 2;
}

int FileTextEdit::lineHeight() const { return fontMetrics().height(); }

void FileTextEdit::setTabStopQuarters(int quarters) {
  tabQuarters_ = quarters;
  applyTabStops();
}

void FileTextEdit::applyTabStops() {
  tabWidth_ = (averageCharWidth() * tabQuarters_ + 2) / 4;
  setTabStopDistance(tabWidth_);
}

void FileTextEdit::changeEvent(QEvent *event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    applyTabStops(); // the average character width changed with the font
  }
}

int FileTextEdit::lineAtPoint(int y) const {
  QTextBlock block = firstVisibleBlock();
  if (!block.isValid()) {
    return 1;
  }
  qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
  QTextBlock last = block;
  for (; block.isValid(); block = block.next()) {
    const qreal bottom = top + blockBoundingRect(block).height();
    if (y < bottom) {
      return block.blockNumber() + 1;
    }
    top = bottom;
    last = block;
  }
  const int height = std::max(1, lineHeight());
  return last.blockNumber() + 2 + static_cast<int>((y - top) / height);
}

int FileTextEdit::caretLine() const {
  return document()->findBlock(textCursor().selectionStart()).blockNumber() + 1;
}

void FileTextEdit::deleteLine(int n) {
  const QTextBlock block = document()->findBlockByNumber(n - 1);
  if (n < 1 || !block.isValid()) {
    return;
  }
  QTextCursor cursor(document());
  if (block.next().isValid()) {
    cursor.setPosition(block.position());
    cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
  } else {
    // The last line has no break of its own: take the one before it, so the
    // line goes rather than leaving an empty line behind.
    cursor.setPosition(std::max(0, block.position() - 1));
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
  }
  setUpdatesEnabled(false);
  cursor.removeSelectedText();
  setUpdatesEnabled(true);
}

void FileTextEdit::setReadOnly(bool readOnly) {
  readOnlyAsked_ = readOnly;
  if (!isLoading()) { // else taken when the text is in
    showReadOnly(readOnly || part_.has_value());
  }
}

void FileTextEdit::showReadOnly(bool readOnly) {
  QPlainTextEdit::setReadOnly(readOnly);
  if (readOnly) {
    setTextInteractionFlags(textInteractionFlags() | Qt::TextSelectableByKeyboard);
  }
}

QMimeData *FileTextEdit::createMimeDataFromSelection() const {
  auto *data = new QMimeData;
  QString text = textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, u'\n');
  data->setText(text);
  return data;
}

bool FileTextEdit::canInsertFromMimeData(const QMimeData *source) const {
  return source->hasText() || source->hasHtml();
}

void FileTextEdit::insertFromMimeData(const QMimeData *source) {
  if (source->hasText()) {
    insertPlainText(source->text());
  } else if (source->hasHtml()) {
    insertPlainText(QTextDocumentFragment::fromHtml(source->html()).toPlainText());
  }
}

void FileTextEdit::showDocument(QTextDocument *shown) {
  shown->setDefaultFont(font());
  setDocument(shown);
  applyTabStops();
}

void FileTextEdit::parkFileText() {
  if (parked_) {
    return;
  }
  const bool partial = isLoading();
  stopLoading();
  parkedForm_.encoding = encoding_;
  parkedForm_.lineEnd = lineEnd_;
  parkedForm_.crMark = crMark_;
  parkedForm_.hasByteMarks = byteMarks_; // its highlighter stays with it
  // The view deletes a document of its own when another replaces it: the
  // parked one is taken out of its ownership first.
  parked_.reset(document());
  parked_->setParent(nullptr);
  parkedPart_ = part_;
  auto *fresh = new QTextDocument(this);
  fresh->setDocumentLayout(new EditDocumentLayout(fresh));
  showDocument(fresh);
  byteMarks_ = false;
  updateHighlighter(false);
  setPart(std::nullopt); // the view shows other text now
  if (partial) {
    dropParkedText(); // only part of the file: it is read again after the stop
  }
}

bool FileTextEdit::parkedTextModified() const { return parked_ && parked_->isModified(); }

bool FileTextEdit::restoreParkedText() {
  if (!parked_) {
    return false;
  }
  stopLoading();
  QTextDocument *back = parked_.release();
  back->setParent(this);
  showDocument(back);
  encoding_ = parkedForm_.encoding;
  lineEnd_ = parkedForm_.lineEnd;
  crMark_ = parkedForm_.crMark;
  byteMarks_ = parkedForm_.hasByteMarks;
  setPart(std::exchange(parkedPart_, std::nullopt));
  return true;
}

void FileTextEdit::dropParkedText() {
  parked_.reset();
  parkedPart_.reset();
}
