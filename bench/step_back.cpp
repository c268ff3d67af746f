// Measures Step Back: a table over a 1 MB input with a breakpoint that
// the run reaches 10,000 times, the last time near the input's end; Go at
// every stop up to the 10,000th, then Step Back, timed from the command
// to the run standing at the 9,999th stop with its windows shown. The
// four windows are open, as after Go. Built and run by bench/step-back;
// not part of CI.
#include "app/application.h"
#include "platform/message_port.h"
#include "quiet_dialogs.h"
#include "session/breakpoints.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

class QuietMessages : public MessagePort {
public:
  MessageAnswer show(const MessageRequest &request) override {
    std::printf("message: %s\n", qPrintable(request.text));
    return MessageAnswer::Ok;
  }
  void beep(MessageIcon) override {}
};

// A line of 106 bytes with one fox in it, and three other rules that
// match elsewhere on it, so the run makes several callbacks a line.
const QByteArray kLine =
    "the quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs, "
    "sphinx of black quartz\n";
const QByteArray kTable = "'fox' > 'cat'\n"
                          "'dog' > 'wolf'\n"
                          "'the' > 'THE'\n"
                          "'box' > 'crate'\n";
constexpr int kStops = 10000;

void write(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(bytes);
}

} // namespace

int main(int argc, char *argv[]) {
  QApplication application(argc, argv);
  QTemporaryDir folder;
  const QString table = folder.filePath(QStringLiteral("table.vlt"));
  const QString input = folder.filePath(QStringLiteral("input.txt"));
  write(table, kTable);
  write(input, kLine.repeated(kStops + 5));
  QuietMessages messages;
  QuietDialogs dialogs;
  Application app(messages, dialogs);
  app.start({QStringLiteral("-t"), table, QStringLiteral("-o"),
             folder.filePath(QStringLiteral("out.txt")), input},
            folder.filePath(QStringLiteral("z.ini")), folder.path());
  MainWindow &frame = *app.mainFrame();
  app.context().breakpoints.set(1);

  QElapsedTimer clock;
  qint64 reachMs = 0;
  qint64 backMs = -1;
  int backStopNumber = 0;
  QString backStatus;
  const DebugRun &run = app.debugRun();
  // At every stop: Go up to the 10,000th, Step Back there, and Abort at
  // the stop Step Back comes to.
  std::function<void()> atStop = [&] {
    if (!run.active()) {
      return;
    }
    if (run.stopped() && backMs < 0 && run.stopNumber < kStops) {
      frame.runCommand(CommandId::Go);
    } else if (run.stopped() && backMs < 0) {
      reachMs = clock.elapsed();
      clock.restart();
      backMs = 0;
      frame.runCommand(CommandId::StepBack);
    } else if (run.stopped()) {
      backMs = clock.elapsed();
      backStopNumber = run.stopNumber;
      backStatus = frame.messageText();
      frame.runCommand(CommandId::AbortProcessing);
      return;
    }
    QTimer::singleShot(0, atStop);
  };
  QTimer::singleShot(0, atStop);
  clock.start();
  frame.runCommand(CommandId::Go);
  std::printf("input: %lld bytes, %d stops at line 1 of the table\n",
              static_cast<long long>(kLine.size()) * (kStops + 5), kStops);
  std::printf("Go at each stop up to stop %d: %.2f s\n", kStops, reachMs / 1000.0);
  std::printf("Step Back to stop %d (\"%s\"):  %lld ms\n", backStopNumber, qPrintable(backStatus),
              static_cast<long long>(backMs));
  return 0;
}
