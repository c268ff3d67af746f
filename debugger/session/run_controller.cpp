// RunController: the Debug commands, RunTable and the engine's callbacks.
#include "session/run_controller.h"

#include "platform/dialog_port.h"
#include "platform/message_port.h"
#include "resources/string_table.h"
#include "session/breakpoint_condition.h"
#include "session/run_windows.h"
#include "session/table_check.h"
#include "session/watch_queries.h"
#include "velora.h"

#include <QDeadlineTimer>
#include <string_view>

namespace {

// The controller whose run is in progress. The engine's debug callbacks
// carry no data word of the host, and there is one run at a time on the
// one user-interface thread.
RunController *activeRun = nullptr;

int32_t matchCallback(TableHandle, int32_t line) {
  return activeRun ? activeRun->onMatch(line) : 0;
}
int32_t lineCallback(TableHandle, int32_t line) { return activeRun ? activeRun->onLine(line) : 0; }
int32_t progressCallback(TableHandle, int32_t line) {
  return activeRun ? activeRun->onProgress(line) : 0;
}
int32_t inputFilter(char *buffer, int32_t size, int32_t *) {
  return activeRun ? activeRun->onInput(buffer, size) : 0;
}
int32_t compileErrorCallback(const char *message, int32_t line, int32_t column, const char *) {
  if (activeRun) {
    activeRun->onCompileError(message, line, column);
  }
  return 0;
}

constexpr int kOutputPiece = 1024;

// A file's failure message with the system's reason on a line of its own.
QString withReason(const QString &message, const QString &reason) {
  return reason.isEmpty() ? message : message + u'\n' + reason;
}

// What a run that is going says about its work: the share of the input
// read so far. It never says "complete": the input may be read to its end
// while the table still works on it (a loop, an animated run).
QString runningText(const DebugRun &run) {
  if (run.inputAtEnd) {
    return text(StringId::RunningAllInput);
  }
  if (run.inputFileLength == 0) {
    return QString();
  }
  return text(StringId::RunningPercent).arg(int(run.inputRead * 100 / run.inputFileLength));
}

} // namespace

RunController::RunController(DebugRun &run, AppState &state, RunWindows &windows,
                             MessagePort &messages)
    : run_(run), state_(state), windows_(windows), messages_(messages) {}

RunController::~RunController() {
  if (activeRun == this) {
    activeRun = nullptr;
  }
}

void RunController::command(CommandId id) {
  DebugRun &r = run_;
  // No command reaches a run while its table loads or it ends: neither
  // phase handles the window's events.
  if (r.state() == RunState::Loading || r.state() == RunState::Ending) {
    return;
  }
  // A Step Back on its way shows nothing and takes no command but Abort.
  if (r.state() == RunState::SteppingBack && id != CommandId::AbortProcessing) {
    return;
  }
  switch (id) {
  case CommandId::Go:
    r.stepMode = StepMode::None;
    if (!r.active()) {
      windows_.showRunWindows();
      runAndReport();
    }
    goOn();
    return;
  case CommandId::Restart:
    r.stepMode = StepMode::Step;
    r.stopInReplacement = true;
    r.runToLine = -1;
    if (r.active()) {
      r.requests.restart = r.requests.abort = true;
      goOn();
    } else {
      runAndReport();
    }
    return;
  case CommandId::Break:
    r.stepMode = StepMode::Step;
    breakRequested_ = true;
    return;
  case CommandId::AbortProcessing:
    r.requests.abort = true;
    goOn();
    return;
  case CommandId::StepBack:
    stepBack();
    return;
  case CommandId::RunToCursor:
  case CommandId::PopupStepToCursor:
    if (!windows_.tableWindowExists()) {
      return;
    }
    r.runToLine = windows_.tableCaretLine();
    r.stepMode = StepMode::None;
    break;
  case CommandId::SingleStep:
  case CommandId::SingleStepMatch:
    r.stepMode = StepMode::Step;
    r.runToLine = -1;
    r.stopInReplacement = id == CommandId::SingleStep;
    break;
  case CommandId::Animate:
  case CommandId::AnimateMatch:
    r.stepMode = StepMode::Animate;
    r.runToLine = -1;
    r.stopInReplacement = id == CommandId::Animate;
    if (!r.active()) {
      runAndReport();
    }
    goOn();
    return;
  default:
    return;
  }
  // Run to Cursor and the two steps: a stopped run goes on, else one starts.
  if (r.active()) {
    goOn();
  } else {
    runAndReport();
  }
}

// A stopped run goes on; the stop's wait ends at its next look at the state.
void RunController::goOn() {
  if (run_.stopped()) {
    run_.setState(RunState::Running);
  }
}

// From the stop numbered k, the run starts over as Restart starts it and
// goes silently to the callback of stop k - 1. An input file that changed
// since the run began could not give that state again: the run stays.
void RunController::stepBack() {
  if (!run_.stopped() || !stops_.aimAtStopBefore(run_.stopNumber)) {
    return;
  }
  if (!inputRead_.unchangedOnDisk(state_.inputPath)) {
    stops_.cancel();
    error(text(StringId::StepBackInputChanged).arg(state_.inputPath));
    return;
  }
  run_.runToLine = -1;
  if (run_.stepMode == StepMode::Animate) {
    run_.stepMode = StepMode::None;
  }
  run_.requests.restart = run_.requests.abort = true;
  goOn();
}

void RunController::runAndReport() {
  if (!runTable() || state_.noCompletionMessage) {
    return;
  }
  messages_.show({text(StringId::CaptionDebugger),
                  text(StringId::RunCompleted).arg(state_.outputPath), MessageIcon::Information,
                  MessageButtons::Ok, mainWindow_, true});
}

void RunController::error(const QString &message, bool beep) {
  messages_.show({text(StringId::CaptionDebugger), message, MessageIcon::Error, MessageButtons::Ok,
                  nullptr, beep});
}

bool RunController::runTable() {
  if (!windows_.tableWindowExists()) {
    error(text(StringId::NoVelTable), false);
    return false;
  }
  if (windows_.inputWindowOpen() && windows_.inputWindowEmpty()) {
    messages_.show({text(StringId::CaptionDebugger), text(StringId::InputWindowEmpty),
                    MessageIcon::Information, MessageButtons::Ok, nullptr, true});
    windows_.activateInputWindow();
    return false;
  }
  if (windows_.inputWindowOpen() && !windows_.prepareInputWindow()) {
    return false; // the user cancelled the question about the input's changes
  }
  const QByteArray source = windows_.tableText();
  run_.runFailed = false;
  windows_.clearCompileErrors();
  windows_.setTableReadOnly(true);
  windows_.setInputReadOnly(true);
  windows_.holdFileLoads(true);
  inputRefreshed_ = false;
  activeRun = this;
  bool firstLoad = true;
  do {
    run_.setState(RunState::Loading);
    if (stops_.aiming()) {
      boxesOnTheWayBack_.emplace();
    }
    run_.matchesReported = 0;
    run_.lastMatchOutput.clear();
    if (!loadTable(source)) {
      windows_.listCompileErrors();
      run_.runFailed = true;
      break;
    }
    if (firstLoad) {
      // The table's warnings go to the error list; the run goes on.
      for (const TableFinding &warning : TableCheck::lintWarnings(source)) {
        windows_.addCompileWarning(warning.message, warning.line, warning.byteColumn);
      }
      firstLoad = false;
    }
    if (!openFilesAndRun()) {
      break;
    }
    boxesOnTheWayBack_.reset();
  } while (run_.requests.restart && !run_.requests.quit);
  boxesOnTheWayBack_.reset();
  activeRun = nullptr;
  return finish();
}

bool RunController::loadTable(const QByteArray &source) {
  TableHandle handle = nullptr;
  const int32_t result =
      VelLoadTableFromBufferWithErrorCallback(source.constData(), &handle, compileErrorCallback);
  if ((result != 0 && result != 1) || handle == nullptr) {
    if (handle != nullptr) {
      VelUnloadTable(handle);
    }
    return false;
  }
  run_.tableHandle = handle;
  run_.tableNames = TableNames::fromTableText(source);
  // One reading of the text serves the hit counts and the outline.
  const lint::TableModel model =
      lint::readTableModel(std::string_view(source.constData(), std::size_t(source.size())));
  run_.hitCounts.startRun(model);
  run_.tableOutline = TableOutline::fromModel(source, model);
  run_.callChain.clear();
  run_.stopsShown = 0;
  run_.binaryTable = result == 1;
  if (run_.utf8Input) {
    VelSetUTF8Encoding(handle, 1);
  }
  return true;
}

// Opens the run's input and output files; when one cannot be opened, says
// why and unloads the table, and the run has failed.
bool RunController::openRunFiles() {
  const auto release = [this] {
    VelUnloadTable(run_.tableHandle);
    run_.tableHandle = nullptr;
    run_.runFailed = true;
    return false;
  };
  if (state_.inputPath.isEmpty()) {
    error(text(StringId::NoInputFile));
    return release();
  }
  if (state_.outputPath.isEmpty()) {
    error(text(StringId::NoOutputFile));
    return release();
  }
  if (!files_.openInput(state_.inputPath, run_.binaryTable)) {
    error(withReason(text(StringId::InputOpenFailed).arg(state_.inputPath), files_.failure()));
    return release();
  }
  if (!files_.openOutput(state_.outputPath, run_.appendOutput, run_.binaryTable)) {
    const QString reason = files_.failure();
    files_.closeAll();
    error(withReason(text(StringId::OutputOpenFailed).arg(state_.outputPath), reason));
    return release();
  }
  return true;
}

// Steps from the files to the unloading of the table. False when the run
// ends here; true when it passed through the unloading (a restart may
// follow).
bool RunController::openFilesAndRun() {
  if (!openRunFiles()) {
    return false;
  }
  run_.inputFileLength = files_.inputLength();
  run_.inputRead = 0;
  run_.inputFileRead = 0;
  run_.inputLastReadStart = 0;
  run_.inputEndGiven = false;
  run_.inputAtEnd = false;
  const bool steppingBack = stops_.aiming();
  if (steppingBack) {
    inputRead_.readAgain();
  } else {
    inputRead_.begin(state_.inputPath);
  }
  if (VelSetUpInputFilter(run_.tableHandle, inputFilter, 0) != 0) {
    error(text(StringId::InputFilterRefused));
    run_.runFailed = true;
  }
  run_.setState(steppingBack ? RunState::SteppingBack : RunState::Running);
  run_.requests = {};
  if (!steppingBack) {
    // The stop shown stays until the earlier one replaces it.
    run_.stopLine = -1;
    run_.stopNumber = 0;
    stops_.forgetStops();
  }
  breakRequested_ = false;
  outputFailed_ = false;
  inputChanged_ = false;
  hits_.clear();
  stops_.startPass();
  VelSetDebugCallbacks(run_.tableHandle, matchCallback, lineCallback);
  VelSetProgressCallback(run_.tableHandle, progressCallback, 0);
  sincePump_.start();
  windows_.idle();
  if (!run_.runFailed) {
    runLoop();
  }
  if (run_.state() == RunState::SteppingBack) {
    reportMissedStop();
  }
  if (!files_.closeAll() && !outputFailed_ && !run_.requests.quit) {
    error(withReason(text(StringId::OutputWriteFailed).arg(state_.outputPath), files_.failure()));
    run_.runFailed = true;
  }
  const int32_t unloaded = VelUnloadTable(run_.tableHandle);
  run_.setState(RunState::Ending);
  if (run_.stepMode == StepMode::Animate) {
    run_.stepMode = StepMode::None;
  }
  endOfPass(unloaded);
  return !run_.requests.quit && unloaded == 0;
}

void RunController::runLoop() {
  char buffer[kOutputPiece];
  for (;;) {
    int32_t count = kOutputPiece;
    const int32_t result = VelGetBuffer(run_.tableHandle, buffer, &count);
    if (result == -1) {
      setStatus(QString()); // the run is over: no progress stands beside its message
      if (inputChanged_) {
        return; // said when the pass ends
      }
      if (run_.requests.abort && !run_.requests.restart) {
        error(text(StringId::RunAborted));
        run_.runFailed = true;
      } else if (!run_.requests.quit && !run_.requests.restart) {
        error(text(StringId::RunFailed));
        run_.runFailed = true;
      }
      return;
    }
    if (!files_.write(buffer, count)) {
      setStatus(QString());
      outputFailed_ = true;
      error(withReason(text(StringId::OutputWriteFailed).arg(state_.outputPath), files_.failure()));
      run_.runFailed = true;
      return;
    }
    if (result == 1) {
      run_.hitCounts.finishRun();
      return;
    }
  }
}

void RunController::endOfPass(int unloadResult) {
  if (run_.requests.quit) {
    run_.tableHandle = nullptr;
    return;
  }
  // A Step Back runs again at once: the windows keep the stop they show
  // until the earlier one replaces it.
  if (stops_.aiming() && run_.requests.restart && unloadResult == 0) {
    run_.tableHandle = nullptr;
    return;
  }
  if (run_.stopLine != -1) {
    windows_.redrawMarginLine(run_.stopLine);
  }
  windows_.redrawMarginLine(-1); // every visible line's count of the run
  windows_.refreshRunWindows();
  inputRefreshed_ = true;
  if (unloadResult != 0) {
    error(text(StringId::UnloadFailed));
    run_.runFailed = true;
  }
  run_.tableHandle = nullptr;
}

bool RunController::finish() {
  run_.setState(RunState::Idle);
  if (stops_.aiming()) {
    // A Step Back whose pass never began (a file would not open): the
    // windows still show the stop it started from.
    stops_.cancel();
    if (!run_.requests.quit) {
      windows_.redrawMarginLine(run_.stopLine);
      windows_.refreshRunWindows();
      inputRefreshed_ = true;
    }
  }
  if (run_.requests.quit) {
    // The main window is gone and the application's loop ends as soon as
    // control returns to it: nothing more is touched.
    return false;
  }
  windows_.setTableReadOnly(false);
  if (!inputRefreshed_) {
    windows_.setInputReadOnly(false);
  }
  windows_.holdFileLoads(false);
  setStatus(QString());
  return !run_.runFailed;
}

bool RunController::pump(bool always) {
  // The clock is read at every 16th call only: the callbacks come far more
  // often than the window needs its events.
  if (!always && (++callsSincePump_ & 15) != 0 && pumpIntervalMs_ > 0) {
    return false;
  }
  if (!always && sincePump_.isValid() && sincePump_.elapsed() < pumpIntervalMs_) {
    return false;
  }
  sincePump_.restart();
  windows_.pumpEvents();
  if (quitPending_ && !run_.requests.quit) {
    run_.requests.quit = true;
    return true;
  }
  return false;
}

void RunController::setStatus(const QString &status) {
  lastProgress_.clear();
  windows_.setStatusText(status);
}

// Whether a breakpoint on the line stops the run at this callback: the
// hit is counted, then the breakpoint's condition asked (through the
// engine's queries, valid inside the callback).
bool RunController::breakpointStops(int line) {
  if (!windows_.isBreakpoint(line)) {
    return false;
  }
  const std::uint64_t hit = ++hits_[line];
  const BreakpointCondition *condition = windows_.breakpointCondition(line);
  if (condition == nullptr) {
    return true;
  }
  EngineWatchQueries engine(run_.tableHandle, &run_.tableNames, !run_.binaryTable);
  engine.answerWholeStores();
  return condition->holds(engine, hit);
}

void RunController::stopAtLine(int line, bool atBreakpoint) {
  run_.runToLine = -1;
  run_.stopLine = line;
  breakRequested_ = false;
  if (!run_.requests.quit) {
    ++run_.stopsShown;
    windows_.showStopLine(line);
    windows_.refreshRunWindows();
  }
  if (run_.stepMode == StepMode::Animate) {
    waitAnimateDelay();
    if (run_.requests.abort || run_.requests.quit) {
      return; // the callback ends the engine call
    }
    // Break during the delay ends the animation: the run stops here.
    if (run_.stepMode == StepMode::Animate && !atBreakpoint) {
      return;
    }
  }
  run_.setState(RunState::Stopped);
  ++run_.stopNumber;
  stops_.noteStop();
  breakRequested_ = false; // a Break given during the animate delay is this stop
  setStatus(text(StringId::BreakAtLine).arg(line));
  while (run_.stopped()) {
    if (run_.requests.quit || run_.requests.restart) {
      return;
    }
    windows_.waitForEvents();
    if (quitPending_) {
      run_.requests.quit = true;
    }
  }
  if (!run_.requests.quit && !run_.requests.restart && !run_.requests.abort) {
    setStatus(runningText(run_));
  }
}

// The pause between animated steps handles events as they come, so that
// every key (Break, Abort, closing the program) is answered at once.
void RunController::waitAnimateDelay() {
  if (run_.animateDelay == 0) {
    return;
  }
  const QDeadlineTimer deadline(qint64(run_.animateDelay));
  while (run_.stepMode == StepMode::Animate && !run_.requests.abort && !run_.requests.quit &&
         !deadline.hasExpired()) {
    windows_.waitForEventsUntil(deadline);
    if (quitPending_) {
      run_.requests.quit = true;
    }
  }
}

// The pass of a Step Back ended before it came to its stop: the input
// changed on the way, or the run went another way (a table that reads the
// date or the time), or it was aborted or the program quits.
void RunController::reportMissedStop() {
  stops_.cancel();
  if (run_.requests.quit) {
    return;
  }
  if (inputChanged_) {
    error(text(StringId::StepBackInputChangedOnTheWay).arg(state_.inputPath));
  } else if (!run_.requests.abort) {
    error(text(StringId::StepBackMissedTheStop));
  }
  run_.runFailed = true;
}

// A callback of a Step Back's pass: the hits are counted as the run counted
// them before; at the callback of the earlier stop the run stops again.
int RunController::replay(int line, bool countsHits) {
  if (countsHits && windows_.isBreakpoint(line)) {
    ++hits_[line];
  }
  if (stops_.atStopBeforeTarget()) {
    // The stop before the one stepped back to: what the output window
    // compares with is taken as that stop took it.
    run_.lastMatchOutput.stop(run_.matchesReported, run_.atMatch,
                              LastMatchOutput::pendingOutput(run_.tableHandle));
  }
  if (stops_.atTarget()) {
    arriveBack(line);
    pump(true);
  } else if (pump(false)) {
    return 0;
  }
  return run_.requests.quit || run_.requests.abort ? 0 : 1;
}

void RunController::arriveBack(int line) {
  inputRead_.keepFromHere();
  run_.stopNumber -= 2; // the stop reached is counted again as it stops
  stops_.arrive(run_.stopNumber);
  boxesOnTheWayBack_.reset(); // from here on the engine's boxes are shown again
  stopAtLine(line, false);
}

int RunController::onMatch(int line) {
  run_.callChain.enterChange(line, run_.tableOutline);
  ++run_.matchesReported;
  run_.atMatch = true;
  run_.hitCounts.countMatch(line);
  stops_.countCallback();
  if (run_.state() == RunState::SteppingBack) {
    return replay(line, true);
  }
  const bool atBreakpoint = breakpointStops(line);
  if (run_.stepMode != StepMode::None || atBreakpoint || line == run_.runToLine) {
    stopAtLine(line, atBreakpoint);
  }
  if (pump(false)) {
    return 0;
  }
  return run_.requests.quit || run_.requests.abort ? 0 : 1;
}

int RunController::onLine(int line) {
  run_.callChain.reachLine(line, run_.tableOutline);
  run_.atMatch = false;
  run_.hitCounts.countReach(line);
  stops_.countCallback();
  if (run_.state() == RunState::SteppingBack) {
    return replay(line, true);
  }
  const bool stepOrAnimate = run_.stepMode != StepMode::None && run_.stopInReplacement;
  const bool atBreakpoint = breakpointStops(line);
  if (stepOrAnimate || atBreakpoint || line == run_.runToLine) {
    stopAtLine(line, atBreakpoint);
    if (pump(true)) {
      return 0;
    }
  }
  return run_.requests.quit || run_.requests.abort ? 0 : 1;
}

// A table that loops inside one line calls neither of the other callbacks
// again; the progress callback still comes, so Break, Abort and quitting
// reach such a run too.
int RunController::onProgress(int line) {
  stops_.countCallback();
  if (run_.state() == RunState::SteppingBack) {
    return replay(line, false);
  }
  if (pump(false)) {
    return 0;
  }
  if (breakRequested_ && line >= 1 && !run_.requests.quit && !run_.requests.abort) {
    stopAtLine(line, false);
  }
  return run_.requests.quit || run_.requests.abort ? 0 : 1;
}

int RunController::onInput(char *buffer, int capacity) {
  int count = 0;
  if (!run_.inputAtEnd) {
    count = files_.read(buffer, capacity);
    if (count < capacity) {
      files_.closeInput();
      run_.inputAtEnd = true;
    }
    if (!inputRead_.take(buffer, count)) {
      // Read again for a Step Back, the input is not what the run read:
      // the pass ends here rather than show a state the run never had.
      inputChanged_ = true;
      run_.requests.abort = true;
      return 0;
    }
  }
  run_.inputRead += count;
  run_.inputFileRead = files_.inputFileRead();
  run_.inputLastReadStart = files_.lastReadStart();
  run_.inputEndGiven = count == 0;
  if (run_.state() != RunState::SteppingBack) {
    showProgress();
  }
  pump(false);
  return count;
}

void RunController::showProgress() {
  const QString progress = runningText(run_);
  if (progress.isEmpty()) {
    return;
  }
  // The text changes a hundred times in a run, the reads come every 1024
  // bytes: only a new text goes to the status bar.
  if (progress != lastProgress_) {
    lastProgress_ = progress;
    windows_.setStatusText(progress);
  }
}

void RunController::onCompileError(const char *message, int line, int column) {
  windows_.addCompileError(QString::fromUtf8(message ? message : ""), line, column);
}
