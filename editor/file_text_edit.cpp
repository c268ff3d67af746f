// The plain-text edit view: file bytes, clipboard, tab stops and line
// geometry over QPlainTextEdit.
#include "file_text_edit.h"

#include "byte_mark_highlighter.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>

FileTextEdit::FileTextEdit(QWidget *parent)
    : QPlainTextEdit(parent), loader_(new StepwiseTextLoader(this)) {
  // No block limit is set: a file is shown whole, and a block limit would
  // also switch the document's undo history off.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  applyTabStops();
  connect(loader_, &StepwiseTextLoader::decoded, this, &FileTextEdit::takeForm);
  connect(loader_, &StepwiseTextLoader::finished, this, &FileTextEdit::endLoading);
}

void FileTextEdit::setFileBytes(const QByteArray &bytes) {
  const FileText fileText = decodeFileText(bytes);
  takeForm(fileText);
  setPlainText(fileText.text);
}

void FileTextEdit::takeForm(const FileText &form) {
  encoding_ = form.encoding;
  lineEnd_ = form.lineEnd;
  crMark_ = form.crMark;
  // The byte marks are shown marked; a document without them goes without
  // a highlighter, which would otherwise go over every line of a big file.
  auto *highlighter = document()->findChild<ByteMarkHighlighter *>();
  if (form.hasByteMarks && highlighter == nullptr) {
    new ByteMarkHighlighter(document());
  } else if (!form.hasByteMarks) {
    delete highlighter;
  }
}

void FileTextEdit::loadFile(QFile &file) {
  if (file.size() < stepwiseFromBytes) {
    setFileBytes(file.readAll());
    return;
  }
  startLoading();
  loader_->startReading(document(), file.fileName());
}

void FileTextEdit::setFileBytesInSteps(QByteArray bytes) {
  startLoading();
  loader_->start(document(), std::move(bytes));
}

void FileTextEdit::startLoading() {
  const bool readOnly = isLoading() ? readOnlyAfterLoad_ : isReadOnly();
  stopLoading();
  setReadOnly(true);
  readOnlyAfterLoad_ = readOnly;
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
  setReadOnly(readOnlyAfterLoad_);
  Q_EMIT loadingFinished();
}

void FileTextEdit::setPlainText(const QString &text) {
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
  if (isLoading()) {
    readOnlyAfterLoad_ = readOnly; // taken when the text is in
    return;
  }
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
  // The view deletes a document of its own when another replaces it: the
  // parked one is taken out of its ownership first.
  parked_.reset(document());
  parked_->setParent(nullptr);
  auto *fresh = new QTextDocument(this);
  fresh->setDocumentLayout(new QPlainTextDocumentLayout(fresh));
  showDocument(fresh);
  if (partial) {
    parked_.reset(); // only part of the file: it is read again after the stop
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
  return true;
}

void FileTextEdit::dropParkedText() { parked_.reset(); }
