// Measures a debug run: the debugger's Go over a 16 MiB input (BENCH_MIB
// sets another size) without breakpoints, against a plain host that sets
// the same two debug callbacks (each returning 1 at once) and pulls the
// same table and input through VelGetBuffer; when the completion message
// comes and when the output window holds the output file; and how long the
// window waits for its events during such a run (the latency of Break,
// Abort and the close question). Built and run by bench/debug-run; not
// part of CI.
#include "app/application.h"
#include "app/debug_commands.h"
#include "editor/edit_view.h"
#include "platform/dialog_port.h"
#include "platform/message_port.h"
#include "quiet_dialogs.h"
#include "velora.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Answers every box at once and notes when the completion message came.
class SilentMessages : public MessagePort {
public:
  MessageAnswer show(const MessageRequest &request) override {
    if (request.text.startsWith(QStringLiteral("Velora Debugger completed")) && clock != nullptr) {
      completedMs = clock->elapsed();
    }
    return MessageAnswer::Ok;
  }
  void beep(MessageIcon) override {}

  const QElapsedTimer *clock = nullptr;
  qint64 completedMs = -1;
};

// Lets the events come until no window is loading a file any more.
void untilWindowsLoaded(MainWindow &frame) {
  const auto loading = [&frame] {
    for (WindowKind kind : {WindowKind::Input, WindowKind::Output}) {
      if (DocumentWindow *child = frame.childWindow(kind); child && child->view()->isLoading()) {
        return true;
      }
    }
    return false;
  };
  while (loading()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

std::FILE *hostInput = nullptr;

int32_t readInput(char *buffer, int32_t size, int32_t *) {
  return int32_t(std::fread(buffer, 1, std::size_t(size), hostInput));
}
int32_t goOn(TableHandle, int32_t) { return 1; }

double plainHostSeconds(const QByteArray &table, const QString &input, const QString &output) {
  QElapsedTimer clock;
  clock.start();
  TableHandle handle = nullptr;
  VelLoadTableFromBuffer(table.constData(), &handle);
  VelSetUTF8Encoding(handle, 1);
  hostInput = std::fopen(QFile::encodeName(input).constData(), "rb");
  std::FILE *out = std::fopen(QFile::encodeName(output).constData(), "wb");
  VelSetUpInputFilter(handle, readInput, 0);
  VelSetDebugCallbacks(handle, goOn, goOn);
  char buffer[1024];
  for (;;) {
    int32_t count = sizeof buffer;
    const int32_t result = VelGetBuffer(handle, buffer, &count);
    if (result < 0) {
      break;
    }
    std::fwrite(buffer, 1, std::size_t(count), out);
    if (result == 1) {
      break;
    }
  }
  std::fclose(out);
  std::fclose(hostInput);
  VelUnloadTable(handle);
  return clock.elapsed() / 1000.0;
}

struct DebuggerFigures {
  double messageSeconds = 0; // from Go to the completion message
  double wholeSeconds = 0;   // from Go to the output window filled
  qint64 worstWaitMs = 0;    // the longest an event waited during the run
  qint64 breakMs = -1;       // from Break asked to the run standing still
  double startSeconds = 0;   // from the start to the windows filled
  qint64 startWaitMs = 0;    // the longest an event waited meanwhile
};

DebuggerFigures debuggerFigures(const QStringList &arguments, const QString &settings,
                                const QString &folder, CommandId start) {
  SilentMessages messages;
  QuietDialogs dialogs;
  DebuggerFigures figures;
  QElapsedTimer clock;
  // A timer every 5 ms measures how late each of its events comes, while
  // the windows fill at the start and during the run.
  bool starting = true;
  QElapsedTimer tick;
  QTimer ticker;
  ticker.setInterval(5);
  Application app(messages, dialogs);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 late = tick.elapsed() - 5;
    if (starting) {
      figures.startWaitMs = std::max(figures.startWaitMs, late);
    } else if (app.debugRun().active()) {
      if (late > 30 && std::getenv("BENCH_GAPS")) {
        std::printf("gap %lld ms at %lld ms\n", static_cast<long long>(late),
                    static_cast<long long>(clock.elapsed()));
      }
      figures.worstWaitMs = std::max(figures.worstWaitMs, late);
    }
    tick.restart();
  });
  clock.start();
  app.start(arguments, settings, folder);
  MainWindow &frame = *app.mainFrame();
  tick.start();
  ticker.start();
  // The windows are shown, painted and filled before the user presses a
  // key.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 300) {
    QCoreApplication::processEvents();
  }
  untilWindowsLoaded(frame);
  figures.startSeconds = clock.elapsed() / 1000.0;
  starting = false;
  // Run to Cursor on the first line (a comment no run reaches) runs the
  // table as Go does, without opening the windows Go opens first.
  if (DocumentWindow *table = frame.childWindow(WindowKind::Table)) {
    table->view()->moveCursor(QTextCursor::Start);
  }
  messages.clock = &clock;
  clock.start();
  frame.runCommand(start);
  untilWindowsLoaded(frame);
  figures.wholeSeconds = clock.elapsed() / 1000.0;
  figures.messageSeconds = messages.completedMs / 1000.0;
  messages.clock = nullptr;
  ticker.stop();

  // Break half a second into a second run and see when it stands still.
  QElapsedTimer sinceBreak;
  QTimer::singleShot(500, [&] {
    sinceBreak.start();
    frame.runCommand(CommandId::Break);
  });
  std::function<void()> watchForStop = [&] {
    const DebugRun &run = app.debugRun();
    if (run.stopped()) {
      figures.breakMs = sinceBreak.elapsed();
      frame.runCommand(CommandId::AbortProcessing);
      return;
    }
    QTimer::singleShot(1, watchForStop);
  };
  QTimer::singleShot(501, watchForStop);
  frame.runCommand(CommandId::Go);
  frame.close();
  return figures;
}

} // namespace

int main(int argc, char *argv[]) {
  QApplication application(argc, argv);
  QTemporaryDir folder;
  const QString source = QStringLiteral(ZAVEVUVE_SOURCE_DIR "/examples/greek-latin/");
  QFile tableFile(source + QStringLiteral("greek-latin.vlt"));
  tableFile.open(QIODevice::ReadOnly);
  const QByteArray table = tableFile.readAll();
  QFile sample(source + QStringLiteral("input.txt"));
  sample.open(QIODevice::ReadOnly);
  const QByteArray piece = sample.readAll();
  const QString input = folder.filePath(QStringLiteral("input.txt"));
  QFile inputFile(input);
  inputFile.open(QIODevice::WriteOnly);
  const char *mib = std::getenv("BENCH_MIB");
  const qint64 size = (mib != nullptr ? std::atoll(mib) : 16) * 1024 * 1024;
  for (qint64 written = 0; written < size; written += piece.size()) {
    inputFile.write(piece);
  }
  inputFile.close();

  const double host = plainHostSeconds(table, input, folder.filePath(QStringLiteral("host.txt")));
  const QStringList arguments{QStringLiteral("-u"),
                              QStringLiteral("-t"),
                              source + QStringLiteral("greek-latin.vlt"),
                              QStringLiteral("-o"),
                              folder.filePath(QStringLiteral("out.txt")),
                              input};
  const DebuggerFigures debugger = debuggerFigures(
      arguments, folder.filePath(QStringLiteral("z.ini")), folder.path(), CommandId::Go);
  // The run alone: the input and output windows closed, so nothing loads
  // the output into them at the end, and a command that does not open them.
  const QString closed = folder.filePath(QStringLiteral("closed.ini"));
  QFile closedSettings(closed);
  closedSettings.open(QIODevice::WriteOnly);
  closedSettings.write("[Settings]\nChildWindowsStates=in20,vlt21,out20,watch21\n");
  closedSettings.close();
  const DebuggerFigures runOnly =
      debuggerFigures(arguments, closed, folder.path(), CommandId::RunToCursor);
  std::printf("plain host with two debug callbacks: %.2f s\n", host);
  std::printf("debugger, the run alone:             %.2f s (%.2f x the host)\n",
              runOnly.messageSeconds, runOnly.messageSeconds / host);
  std::printf("debugger Go, completion message:     %.2f s (%.2f x the host)\n",
              debugger.messageSeconds, debugger.messageSeconds / host);
  std::printf("debugger Go, output window filled:   %.2f s\n", debugger.wholeSeconds);
  std::printf("windows filled at the start after:   %.2f s (longest wait of an event %lld ms)\n",
              debugger.startSeconds, static_cast<long long>(debugger.startWaitMs));
  std::printf("longest wait of an event in the run: %lld ms\n",
              static_cast<long long>(debugger.worstWaitMs));
  std::printf("Break answered after:                %lld ms\n",
              static_cast<long long>(debugger.breakMs));
  return 0;
}
