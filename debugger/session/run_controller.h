// RunController: the debug run. The Debug commands set the fields of
// DebugRun and start RunTable; the engine's callbacks decide at every
// match, new table line and progress call whether the run goes on, stops
// and waits for the user, or fails. Everything runs on the user-interface
// thread; the windows are reached only through RunWindows.
//
// Entry points: command() for the Debug commands, runTable() for one
// run, requestQuit() when the main window closes during a run.
//
// Step Back runs the table again from its start without showing anything
// (SteppingBack) and stops at the callback of the stop before the current
// one (StopTrail). The input is checked on the way: its size and
// modification time first, then every read against a hash of what the
// run read the first time.
#pragma once

#include "platform/engine_message_capture.h"
#include "resources/command_info.h"
#include "session/app_state.h"
#include "session/debug_run.h"
#include "session/input_fingerprint.h"
#include "session/run_files.h"
#include "session/stop_trail.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class MessagePort;
class RunWindows;
class QWidget;

class RunController {
public:
  RunController(DebugRun &run, AppState &state, RunWindows &windows, MessagePort &messages);
  ~RunController();
  RunController(const RunController &) = delete;
  RunController &operator=(const RunController &) = delete;

  // Go, Restart, Break, Abort processing, Run to Cursor, Single Step,
  // Single Step Match, Animate, Animate Match and Step Back.
  void command(CommandId id);
  // One debug run; false when it failed, was aborted or the program quits.
  bool runTable();
  // The main window closed while a run was active.
  void requestQuit() { quitPending_ = true; }
  bool quitPending() const { return quitPending_; }
  // The owner of the completion message.
  void setMainWindow(QWidget *window) { mainWindow_ = window; }
  // How long a run may go without letting the window handle its events:
  // often enough that every key is answered at once, rarely enough that a
  // fast run does not spend its time in the event loop.
  void setPumpInterval(qint64 milliseconds) { pumpIntervalMs_ = milliseconds; }

  // The engine's callbacks, reached through the static trampolines.
  int onMatch(int line);
  int onLine(int line);
  int onProgress(int line);
  int onInput(char *buffer, int capacity);
  void onCompileError(const char *message, int line, int column);

private:
  void goOn();
  void stepBack();
  int replay(int line, bool countsHits);
  void arriveBack(int line);
  void reportMissedStop();
  void runAndReport();
  bool loadTable(const QByteArray &source);
  bool openRunFiles();
  bool openFilesAndRun();
  void runLoop();
  void endOfPass(int unloadResult);
  bool finish();
  bool breakpointStops(int line);
  void stopAtLine(int line, bool atBreakpoint);
  void waitAnimateDelay();
  bool pump(bool always);
  void showProgress();
  void setStatus(const QString &status);
  void error(const QString &message, bool beep = true);

  DebugRun &run_;
  AppState &state_;
  RunWindows &windows_;
  MessagePort &messages_;
  QWidget *mainWindow_ = nullptr;
  RunFiles files_;
  QElapsedTimer sincePump_;
  qint64 pumpIntervalMs_ = 10;
  unsigned callsSincePump_ = 0;
  QString lastProgress_;
  std::unordered_map<int, std::uint64_t> hits_; // hits of each breakpoint line in this pass
  StopTrail stops_;
  // The engine's boxes on a Step Back's way to the earlier stop: the user
  // answered each OK on the first way there (Cancel ends the run), so they
  // are answered OK again, unseen, until the stop is reached.
  std::optional<EngineMessageCapture> boxesOnTheWayBack_;
  InputFingerprint inputRead_;
  bool inputChanged_ = false; // a Step Back read other input than the run did
  bool breakRequested_ = false;
  bool quitPending_ = false;
  bool inputRefreshed_ = false;
  bool outputFailed_ = false;
};
