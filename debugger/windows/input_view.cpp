#include "windows/input_view.h"

#include "platform/current_files.h"
#include "platform/startup_paths.h"
#include "resources/string_table.h"
#include "session/window_titles.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>

namespace {

// Files of this length or more are not shown.
constexpr qint64 kTooBigToShow = 2147483647;

} // namespace

bool InputDocument::stillShows(const QString &inputPath) const {
  const QFileInfo info(inputPath);
  return !shownFile_.isEmpty() && shownFile_ == inputPath && !isModified() &&
         info.size() == shownSize_ && info.lastModified() == shownTime_;
}

bool InputDocument::holdsUnsavedEdits(const QString &inputPath) const {
  const bool modified = view()->hasParkedText() ? view()->parkedTextModified() : isModified();
  return modified && !shownFile_.isEmpty() && shownFile_ == inputPath;
}

void InputDocument::showingEngineInput() {
  if (view()->isLoading()) {
    // Only part of the file is in: it is read again after the run.
    view()->stopLoading();
    shownFile_.clear();
  }
  if (!view()->hasParkedText() && !shownFile_.isEmpty()) {
    view()->parkFileText();
  }
}

void InputDocument::showInContext(const InputContext::Stop &stop, const QString &note) {
  EditView *shown = view();
  shown->setUpdatesEnabled(false);
  if (stop.newPart || !inContext_) {
    shown->setFileBytes(stop.part.bytes); // decoded as `form` was
  }
  inContext_ = true;
  shown->setNote(note);
  QTextCursor match(shown->document());
  match.setPosition(int(stop.matchFrom));
  match.setPosition(int(stop.matchTo), QTextCursor::KeepAnchor);
  QTextEdit::ExtraSelection consumed;
  consumed.cursor = QTextCursor(shown->document());
  consumed.cursor.setPosition(int(stop.matchFrom), QTextCursor::KeepAnchor);
  consumed.format.setForeground(shown->palette().color(QPalette::Disabled, QPalette::Text));
  QTextEdit::ExtraSelection current;
  current.cursor = match;
  current.format.setBackground(QColor(255, 214, 102));
  current.format.setForeground(QColor(Qt::black));
  shown->setExtraSelections({consumed, current});
  shown->setTextCursor(match);
  shown->centerCursor();
  shown->setUpdatesEnabled(true);
  setModified(false);
}

void InputDocument::leaveContext() {
  if (!view()) {
    return;
  }
  inContext_ = false;
  view()->setExtraSelections({});
  view()->setNote(QString());
}

void InputDocument::refreshFromFile(QString &inputPath, DialogPort &dialogs) {
  leaveContext();
  // After a run the file's text is still at hand (in the window, or set
  // aside at the stops): a file of many megabytes is not read again when it
  // has not changed.
  const bool parked = view()->hasParkedText();
  if (holdsUnsavedEdits(inputPath)) {
    // The user chose not to save before the run: the run read the file on
    // disk, and the edits stay in the window, still marked changed.
    view()->restoreParkedText();
    view()->setReadOnly(false);
    return;
  }
  if (parked && !view()->parkedTextModified() && stillShows(inputPath)) {
    view()->restoreParkedText();
    view()->setReadOnly(false);
    return;
  }
  view()->dropParkedText();
  if (!parked && stillShows(inputPath)) {
    view()->setReadOnly(false);
    return;
  }
  shownFile_.clear();
  QFile file(inputPath);
  while (inputPath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    FileDialogRequest request = inputFileDialog();
    request.directory = dialogFolder(DialogSubject::Input, {QString(), inputPath, QString()});
    const std::optional<QString> chosen = dialogs.chooseFile(request);
    if (!chosen) {
      inputPath.clear();
      view()->setPlainText(text(StringId::ErrorOpeningInput));
      view()->setReadOnly(true);
      setModified(false);
      return;
    }
    inputPath = *chosen;
    file.setFileName(inputPath);
  }
  if (file.size() >= kTooBigToShow) {
    view()->setPlainText(text(StringId::FileTooBig));
    view()->setReadOnly(true);
  } else {
    view()->setReadOnly(false);
    view()->loadFile(file);
    const QFileInfo info(inputPath);
    shownFile_ = inputPath;
    shownSize_ = info.size();
    shownTime_ = info.lastModified();
  }
  setModified(false);
}

void InputDocument::updateTitle(const QString &inputPath) {
  setPath(inputPath);
  setTitle(inputWindowTitle(inputPath));
}
