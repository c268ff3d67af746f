// The find, replace and go-to commands with their dialogs and histories.
#include "editor/find_replace.h"

#include "editor/file_text_edit.h"
#include "editor/find_dialog.h"
#include "editor/goto_dialog.h"
#include "editor/view_search.h"
#include "platform/dialog_port.h"
#include "platform/ini_file.h"
#include "platform/message_port.h"
#include "resources/find_texts.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace {

// Loading and saving both take their section names from these two constants, so a changed name
// makes existing saved histories unreadable.
const QString kSearchHistory = QStringLiteral("SearchHistory");
const QString kReplaceHistory = QStringLiteral("ReplaceHistory");

// Qt separates the blocks of a selection with U+2029 instead of a newline, so a selection over the
// lines "a" and "b" arrives as one odd character between them and leaves here as "a\nb".
QString selectedText(const QPlainTextEdit &view) {
  QString text = view.textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

// The caret goes to the start of the line (from 1), which is scrolled
// into view from the current position.
void moveToLine(QPlainTextEdit &view, int line) {
  // Read before the cursor is replaced below, since the scroll distance is counted from the old
  // caret line.
  const int caretLine = view.textCursor().blockNumber() + 1;
  QScrollBar *bar = view.verticalScrollBar();
  bar->setValue(bar->value() + line - caretLine - 1);
  // Blocks count from 0 and lines from 1. goTo has checked the line against blockCount, so the
  // block exists.
  QTextCursor cursor(view.document()->findBlockByNumber(line - 1));
  view.setTextCursor(cursor);
  view.ensureCursorVisible();
}

} // namespace

// The message and dialog ports are kept as references and must outlive this object. activeView is
// called again for each toolbar search and each Replace dialog button, and it may return null;
// owner may be null too.
FindReplace::FindReplace(MessagePort &messages, DialogPort &dialogs, QWidget *owner,
                         std::function<QPlainTextEdit *()> activeView)
    : messages_(messages), dialogs_(dialogs), owner_(owner), activeView_(std::move(activeView)) {}

// The dialog is a child of the owner, which may be destroyed first; the QPointer is then null and
// the delete does nothing. When this object goes first, deleting the dialog also ends the
// connections whose lambdas hold `this`.
FindReplace::~FindReplace() { delete replaceDialog_.data(); }

ReplaceDialog *FindReplace::replaceDialog() const { return replaceDialog_; }

// Null detaches the box. Both this method and loadHistories fill the box, so they can be called in
// either order.
void FindReplace::setSearchBox(QComboBox *box) {
  searchBox_ = box;
  if (box != nullptr) {
    searchHistory_.fill(*box, QString());
  }
}

void FindReplace::loadHistories(const IniFile &settings) {
  searchHistory_.load(settings, kSearchHistory);
  replaceHistory_.load(settings, kReplaceHistory);
  if (searchBox_) {
    searchHistory_.fill(*searchBox_, QString());
  }
}

void FindReplace::saveHistories(IniFile &settings) const {
  searchHistory_.save(settings, kSearchHistory);
  replaceHistory_.save(settings, kReplaceHistory);
}

// The box is refilled even when the history refuses an empty text, because add may have changed
// the order and the box must show the current text.
void FindReplace::addToSearchHistory(const QString &text) {
  searchHistory_.add(text);
  if (searchBox_) {
    searchHistory_.fill(*searchBox_, text);
  }
}

void FindReplace::setStatusReporter(std::function<void(const QString &)> report) {
  reportStatus_ = std::move(report);
}

// True means the text was found, either ahead or after wrapping; on false the user has already
// been told, so callers need no message of their own.
bool FindReplace::search(QPlainTextEdit &view, const QString &what, const SearchOptions &options) {
  if (findInView(view, what, options)) {
    return true;
  }
  // Saved before the jump to the top. Without restoring it, a failed search would leave the user
  // at the start of the document with the selection lost.
  const QTextCursor from = view.textCursor();
  view.moveCursor(QTextCursor::Start);
  if (findInView(view, what, options)) {
    if (reportStatus_) {
      reportStatus_(findUiText(FindText::SearchWrapped));
    }
    return true;
  }
  view.setTextCursor(from);
  notFound(view);
  return false;
}

namespace {

// The view's part of a big file, when it shows one.
const FilePart *shownPart(const QPlainTextEdit &view) {
  // The result is null for a view that is no FileTextEdit and for one that shows no part; callers
  // choose their message by that test alone.
  const auto *edit = qobject_cast<const FileTextEdit *>(&view);
  return edit != nullptr && edit->shownPart() ? &*edit->shownPart() : nullptr;
}

} // namespace

void FindReplace::notFound(const QPlainTextEdit &view) {
  // For a part of a big file the message gives the shown and the total size, since the text may
  // still occur in the rest of the file.
  const FilePart *part = shownPart(view);
  const QString said = part != nullptr
                           ? findUiText(FindText::NotFoundInPart)
                                 .arg(mibText(part->shownBytes), mibText(part->fileBytes))
                           : findUiText(FindText::NotFound);
  messages_.show(MessageRequest{findUiText(FindText::NotFoundCaption), said,
                                MessageIcon::Information, MessageButtons::Ok, nullptr, true});
}

// A selection replaces the last find text as the dialog's proposal. On cancel the earlier text
// comes back, so Find Next goes on with what was last accepted.
void FindReplace::find(QPlainTextEdit &view) {
  const QString before = findText_;
  const QString selected = selectedText(view);
  if (!selected.isEmpty()) {
    findText_ = selected;
  }
  FindDialog dialog(messages_, owner_);
  searchHistory_.fill(*dialog.findBox(), findText_);
  dialog.setOptions(options_);
  if (dialogs_.run(dialog) != QDialog::Accepted) {
    findText_ = before;
    return;
  }
  // The text is stored as typed and its escapes are expanded only for the search call, so the
  // histories and the next dialog show what the user entered.
  findText_ = dialog.findText();
  options_ = dialog.options();
  addToSearchHistory(findText_);
  if (!findText_.isEmpty()) {
    search(view, expandSearchEscapes(findText_), options_);
  }
}

// The result tells whether there was a text to search, not whether it was found: a miss also
// returns true, because search has already reported it.
bool FindReplace::findNext(QPlainTextEdit &view) {
  if (findText_.isEmpty()) {
    return false;
  }
  search(view, expandSearchEscapes(findText_), options_);
  return true;
}

// The text enters the history and becomes the last find text even when no view is active; the
// options are those last accepted in the Find dialog.
void FindReplace::searchFromBox(const QString &text) {
  addToSearchHistory(text);
  findText_ = text;
  if (QPlainTextEdit *view = activeView_()) {
    search(*view, text, options_);
  }
}

void FindReplace::replace(QPlainTextEdit &view) {
  // The dialog is built once and reused while it exists, so the selection is proposed only when it
  // is created; later calls just bring it forward with its texts as they are.
  if (!replaceDialog_) {
    replaceDialog_ = new ReplaceDialog(messages_, owner_);
    const QString selected = selectedText(view);
    searchHistory_.fill(*replaceDialog_->findBox(), selected);
    replaceHistory_.fill(*replaceDialog_->replaceBox(), QString());
    QObject::connect(replaceDialog_, &ReplaceDialog::findNextClicked, replaceDialog_,
                     [this] { onReplaceFindNext(); });
    QObject::connect(replaceDialog_, &ReplaceDialog::replaceClicked, replaceDialog_,
                     [this] { onReplace(false); });
    QObject::connect(replaceDialog_, &ReplaceDialog::replaceAllClicked, replaceDialog_,
                     [this] { onReplace(true); });
    if (owner_ != nullptr) {
      replaceDialog_->adjustSize();
      // adjustSize comes first because the centre depends on the final size. With the owner's
      // centre at (500, 400) and a dialog of 300 x 200, whose own centre is (149, 99), the top
      // left corner goes to (351, 301).
      replaceDialog_->move(owner_->geometry().center() - replaceDialog_->rect().center());
    }
  }
  replaceDialog_->show();
  replaceDialog_->raise();
  replaceDialog_->activateWindow();
}

void FindReplace::takeReplaceDialogTexts() {
  // Read before the refill below, which clears the box and with it the typed text.
  const QString what = replaceDialog_->findText();
  addToSearchHistory(what);
  searchHistory_.fill(*replaceDialog_->findBox(), what);
  findText_ = what;
}

void FindReplace::onReplaceFindNext() {
  takeReplaceDialogTexts();
  if (QPlainTextEdit *view = activeView_()) {
    search(*view, expandSearchEscapes(findText_), replaceDialog_->options());
  }
}

// Both texts enter their histories before the view is looked at, so they are kept even when there
// is no view or it is read-only.
void FindReplace::onReplace(bool all) {
  takeReplaceDialogTexts();
  const QString with = replaceDialog_->replaceText();
  replaceHistory_.add(with);
  replaceHistory_.fill(*replaceDialog_->replaceBox(), with);
  QPlainTextEdit *view = activeView_();
  if (view == nullptr) {
    return;
  }
  if (view->isReadOnly()) {
    // The dialog stays open while the user goes to another window: one
    // that may not be edited (a run's, the output, a big file's part) is
    // only searched, never changed.
    messages_.beep(MessageIcon::Warning);
    return;
  }
  const QString what = expandSearchEscapes(findText_);
  const QString replacement = expandSearchEscapes(with);
  const SearchOptions options = replaceDialog_->options();
  // Both ways come down to one flag: a replace-all count of 0 leads to the same message as a
  // single replace that returns false.
  const bool found = all ? replaceAllInView(*view, what, replacement, options) > 0
                         : replaceInView(*view, what, replacement, options);
  if (!found) {
    notFound(*view);
  }
}

void FindReplace::goTo(QPlainTextEdit &view) {
  GotoDialog dialog(gotoLine_, messages_, owner_);
  if (dialogs_.run(dialog) != QDialog::Accepted) {
    return;
  }
  // Kept before the check, so a number that is out of range is proposed again the next time the
  // dialog opens.
  gotoLine_ = dialog.line();
  switch (checkGotoLine(gotoLine_, view.document()->blockCount())) {
  case GotoProblem::BelowOne:
    messages_.show(MessageRequest{QStringLiteral("Velora Debugger"),
                                  findUiText(FindText::GotoBelowOne), MessageIcon::Warning,
                                  MessageButtons::Ok, nullptr, true});
    return;
  case GotoProblem::BeyondEnd: {
    const FilePart *part = shownPart(view);
    const QString said = part != nullptr
                             ? findUiText(FindText::GotoBeyondPart).arg(countText(part->shownLines))
                             : findUiText(FindText::GotoBeyondEnd);
    messages_.show(MessageRequest{QStringLiteral("Velora Debugger"), said, MessageIcon::Warning,
                                  MessageButtons::Ok, nullptr, true});
    return;
  }
  case GotoProblem::None:
    // The check has limited the number to 1 up to blockCount, which is an int, so the cast loses
    // nothing.
    moveToLine(view, int(gotoLine_));
    return;
  }
}
