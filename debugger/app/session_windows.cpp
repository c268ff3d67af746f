// SessionWindows: what a stop shows and what a run changes in the
// windows, and the event pumping of a run.
#include "app/session_windows.h"

#include "editor/file_text.h"
#include "platform/dialog_port.h"
#include "platform/message_port.h"
#include "platform/message_pump.h"
#include "resources/string_table.h"
#include "session/compile_error_list.h"
#include "velora.h"
#include "windows/breakpoint_margin.h"
#include "windows/input_view.h"
#include "windows/main_window.h"
#include "windows/output_view.h"
#include "windows/table_view.h"
#include "windows/watch_view.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QTextBlock>

namespace {

// The engine's queries answer at most this many bytes (and a terminator).
constexpr int kQueryBytes = 1024;

// The characters that the first `bytes` bytes of `text`'s file form cover
// (UTF-8, with a byte mark for one byte; or one byte per character).
int charactersInBytes(const QString &text, int bytes, bool oneBytePerCharacter) {
  if (oneBytePerCharacter) {
    return std::min(int(text.size()), bytes);
  }
  int used = 0;
  int characters = 0;
  while (characters < text.size() && used < bytes) {
    const char32_t c = text.at(characters).unicode();
    if (text.at(characters).isHighSurrogate() && characters + 1 < text.size()) {
      used += 4;
      characters += 2;
      continue;
    }
    used += c < 0x80 || isByteMark(QChar(char16_t(c))) ? 1 : (c < 0x800 ? 2 : 3);
    ++characters;
  }
  return characters;
}

} // namespace

SessionWindows::SessionWindows(MainWindow &frame, AppContext &app, CompileErrorList &errors)
    : frame_(frame), app_(app), errors_(errors) {}

bool SessionWindows::tableWindowExists() const {
  return frame_.childWindow(WindowKind::Table) != nullptr;
}

QByteArray SessionWindows::tableText() const {
  const DocumentWindow *table = frame_.childWindow(WindowKind::Table);
  return table ? table->view()->fileBytes() : QByteArray();
}

int SessionWindows::tableCaretLine() const {
  const DocumentWindow *table = frame_.childWindow(WindowKind::Table);
  return table ? table->view()->caretLine() : 1;
}

bool SessionWindows::isBreakpoint(int line) const { return app_.breakpoints.isSet(line); }

const BreakpointCondition *SessionWindows::breakpointCondition(int line) const {
  return app_.breakpoints.condition(line);
}

bool SessionWindows::inputWindowOpen() const {
  return frame_.childWindow(WindowKind::Input) != nullptr;
}

bool SessionWindows::inputWindowEmpty() const {
  const DocumentWindow *input = frame_.childWindow(WindowKind::Input);
  return input && input->view()->document()->isEmpty() && !input->view()->isLoading();
}

void SessionWindows::activateInputWindow() {
  DocumentWindow *input = frame_.childWindow(WindowKind::Input);
  if (input == nullptr) {
    return;
  }
  if (input->isMinimized()) {
    input->showNormal();
  }
  frame_.mdiArea()->setActiveSubWindow(input);
}

bool SessionWindows::prepareInputWindow() {
  InputDocument *document = frame_.inputDocument();
  if (document == nullptr) {
    return true;
  }
  if (document->isModified()) {
    const MessageAnswer answer = app_.messages.show(
        {text(StringId::CaptionApp), text(StringId::SaveChanges).arg(document->title()),
         MessageIcon::Question, MessageButtons::YesNoCancel, &frame_, false});
    if (answer == MessageAnswer::Cancel) {
      return false;
    }
    // No: the run reads the file as it is on disk; the edits stay in the
    // window, still marked changed.
    if (answer == MessageAnswer::Yes) {
      frame_.saveDocument(*frame_.childWindow(WindowKind::Input));
    }
  }
  document->updateTitle(app_.state.inputPath);
  return true;
}

void SessionWindows::setTableReadOnly(bool readOnly) {
  if (DocumentWindow *table = frame_.childWindow(WindowKind::Table)) {
    table->view()->setReadOnly(readOnly);
  }
}

void SessionWindows::setInputReadOnly(bool readOnly) {
  if (DocumentWindow *input = frame_.childWindow(WindowKind::Input)) {
    input->view()->setReadOnly(readOnly);
  }
}

void SessionWindows::holdFileLoads(bool hold) {
  for (WindowKind kind : {WindowKind::Input, WindowKind::Output}) {
    if (DocumentWindow *child = frame_.childWindow(kind)) {
      child->view()->holdLoading(hold);
    }
  }
}

void SessionWindows::showOutputWindow() {
  if (frame_.childWindow(WindowKind::Output) != nullptr) {
    return;
  }
  DocumentWindow *active = frame_.activeChild();
  frame_.runCommand(CommandId::WindowOutput);
  if (active != nullptr) {
    frame_.mdiArea()->setActiveSubWindow(active);
  }
}

void SessionWindows::showRunWindows() {
  DocumentWindow *active = frame_.activeChild();
  for (CommandId id : {CommandId::WindowInput, CommandId::WindowChangeFile, CommandId::WindowOutput,
                       CommandId::WindowWatch}) {
    frame_.runCommand(id);
  }
  if (active != nullptr) {
    frame_.mdiArea()->setActiveSubWindow(active);
  }
}

// A compile that starts empties the list, and the output window's listing
// goes with it: it shows the output file again until the run shows more.
void SessionWindows::clearCompileErrors() {
  const bool listed = outputShowsListing();
  errors_.clear();
  if (listed) {
    OutputDocument *output = frame_.outputDocument();
    output->view()->setPlainText(QString());
    output->loadFromFile(app_.state.outputPath);
    output->setModified(false);
  }
  shownListing_.clear();
}

bool SessionWindows::outputShowsListing() const {
  const OutputDocument *output = frame_.outputDocument();
  return output != nullptr && !shownListing_.isEmpty() &&
         output->view()->toPlainText() == shownListing_;
}

ErrorPlace SessionWindows::placeInTable(int position) const {
  const DocumentWindow *table = frame_.childWindow(WindowKind::Table);
  if (table == nullptr) {
    return {};
  }
  const EditView *view = table->view();
  const QTextBlock block = view->document()->findBlock(position);
  const bool latin1 = view->fileEncoding() == FileText::Encoding::Latin1;
  return {block.blockNumber() + 1, byteColumn(block.text(), position - block.position(), latin1)};
}

int SessionWindows::positionInTable(int line, int byteColumn) const {
  const DocumentWindow *table = frame_.childWindow(WindowKind::Table);
  if (table == nullptr) {
    return -1;
  }
  const EditView *view = table->view();
  if (view->fileEncoding() == FileText::Encoding::Latin1) {
    // One byte is one character: the column is the offset in the line.
    const QTextBlock block = view->document()->findBlockByNumber(std::max(0, line - 1));
    return block.position() + std::clamp(byteColumn, 0, std::max(0, block.length() - 1));
  }
  return errorPosition(view->viewText(), line, byteColumn);
}

void SessionWindows::addCompileError(const QString &message, int line, int byteColumn) {
  const int position = positionInTable(line, byteColumn);
  if (position >= 0) {
    errors_.append(message, line, position);
  }
}

void SessionWindows::addCompileWarning(const QString &message, int line, int byteColumn) {
  const int position = positionInTable(line, byteColumn);
  if (position >= 0) {
    errors_.append(message, line, position, Severity::Warning);
  }
}

void SessionWindows::addFinding(const TableFinding &finding) {
  if (finding.line == 0) {
    errors_.appendWithoutPlace(finding.message, finding.severity);
    return;
  }
  const int position = positionInTable(finding.line, finding.byteColumn);
  if (position >= 0) {
    errors_.append(finding.message, finding.line, position, finding.severity);
  }
}

void SessionWindows::listCompileErrors() {
  OutputDocument *output = frame_.outputDocument();
  if (output == nullptr) {
    return;
  }
  QString listing = errors_.listing([this](int position) { return placeInTable(position); });
  listing.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  output->view()->setPlainText(listing);
  output->setModified(false);
  shownListing_ = output->view()->toPlainText();
}

void SessionWindows::relistCompileErrors() {
  if (!outputShowsListing()) {
    return;
  }
  if (errors_.isEmpty()) {
    clearCompileErrors();
    return;
  }
  listCompileErrors();
}

void SessionWindows::showStopLine(int line) {
  DocumentWindow *table = frame_.childWindow(WindowKind::Table);
  if (table == nullptr) {
    return;
  }
  EditView *view = table->view();
  const QTextBlock block = view->document()->findBlockByNumber(line - 1);
  if (block.isValid()) {
    view->setTextCursor(QTextCursor(block));
    // A stop line at the window's edge comes to its middle, so that the
    // lines around it show; one well inside stays where it is.
    const QRect caret = view->cursorRect();
    const int edge = 2 * caret.height();
    if (caret.top() < edge || caret.bottom() > view->viewport()->height() - edge) {
      view->centerCursor();
    }
  }
  frame_.tableView()->margin()->redrawLines(-1, -1);
}

void SessionWindows::redrawMarginLine(int line) {
  if (TableView *table = frame_.tableView()) {
    table->margin()->redrawLines(line, line);
  }
}

void SessionWindows::refreshRunWindows() {
  refreshWatch();
  refreshInput();
  refreshOutput();
}

void SessionWindows::refreshWatch() {
  if (WatchDocument *watch = frame_.watchDocument()) {
    watch->refresh(app_.run);
  }
}

void SessionWindows::refreshInput() {
  InputDocument *document = frame_.inputDocument();
  if (!app_.run.active()) {
    inputContext_.reset();
    frame_.setInputPosition(QString());
    if (document != nullptr) {
      document->refreshFromFile(app_.state.inputPath, app_.dialogs);
    }
    return;
  }
  if (document == nullptr) {
    return;
  }
  document->showingEngineInput();
  if (app_.state.inputInContext) {
    showInputInContext(*document);
    return;
  }
  frame_.setInputPosition(QString());
  document->leaveContext();
  char buffer[kQueryBytes + 1] = {};
  const int matched = std::max(0, int(VelQueryInput(app_.run.tableHandle, buffer, kQueryBytes)));
  showEngineInput(*document, {QByteArray(buffer), matched});
}

void SessionWindows::showInputInContext(InputDocument &document) {
  const EngineInput input = queryEngineInput(app_.run.tableHandle);
  const std::optional<InputContext::Stop> stop =
      inputContext_.locate(input, app_.run.inputFileRead, app_.run.inputLastReadStart,
                           app_.run.inputEndGiven, !app_.run.binaryTable, app_.state.inputPath);
  if (!stop) {
    frame_.setInputPosition(QString());
    document.leaveContext();
    showEngineInput(document, input);
    document.view()->setNote(text(StringId::InputNotFileText));
    return;
  }
  document.showInContext(*stop, inputContextNote(*stop, app_.state.inputPath));
  frame_.setInputPosition(inputPositionText(*stop));
}

// The engine's text as it holds it, the match selected.
void SessionWindows::showEngineInput(InputDocument &document, const EngineInput &input) {
  EditView *view = document.view();
  view->setUpdatesEnabled(false);
  view->setFileBytes(input.text);
  const QString shown = view->viewText();
  QTextCursor cursor(view->document());
  cursor.setPosition(charactersInBytes(shown, input.matchedBytes,
                                       view->fileEncoding() == FileText::Encoding::Latin1),
                     QTextCursor::KeepAnchor);
  view->setTextCursor(cursor);
  view->setUpdatesEnabled(true);
  document.setModified(false);
}

void SessionWindows::refreshOutput() {
  OutputDocument *document = frame_.outputDocument();
  if (document == nullptr) {
    return;
  }
  EditView *view = document->view();
  if (!app_.run.active()) {
    // The text set aside at the stops is the output file as it was before
    // the run: it comes back only when there is no new file to replace it.
    if (QFileInfo::exists(app_.state.outputPath)) {
      view->dropParkedText();
    } else {
      view->restoreParkedText();
    }
    document->loadFromFile(app_.state.outputPath);
    return;
  }
  // The text shown before the run (the last output file, perhaps many
  // megabytes) is set aside rather than freed during the stop.
  view->parkFileText();
  // The whole pending output, to find what the last match added; the
  // window shows its last kQueryBytes bytes, as the query would give them.
  const QByteArray pending = LastMatchOutput::pendingOutput(app_.run.tableHandle);
  const QByteArray shown = pending.right(kQueryBytes);
  const std::optional<LastMatchOutput::Range> produced =
      app_.run.lastMatchOutput.stop(app_.run.matchesReported, app_.run.atMatch, pending);
  view->setUpdatesEnabled(false);
  view->setFileBytes(shown);
  view->moveCursor(QTextCursor::End);
  // What the last match produced is selected, from its start to the end.
  const std::optional<qsizetype> start =
      produced ? produced->startInTail(pending.size(), shown.size()) : std::nullopt;
  if (start) {
    const int from = int(decodeFileText(shown.left(*start)).text.size());
    QTextCursor cursor = view->textCursor();
    cursor.setPosition(from);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
  }
  view->setUpdatesEnabled(true);
  document->setModified(false);
}

void SessionWindows::setStatusText(const QString &message) { frame_.setRunStatus(message); }

void SessionWindows::pumpEvents() { pumpMessages(); }

void SessionWindows::waitForEvents() {
  waitForMessage();
  pumpMessages();
  frame_.updateCommandStates();
}

void SessionWindows::waitForEventsUntil(QDeadlineTimer deadline) {
  waitForMessageUntil(deadline);
  pumpMessages();
  frame_.updateCommandStates();
}

void SessionWindows::idle() { frame_.updateCommandStates(); }
