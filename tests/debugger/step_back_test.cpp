// Step Back through the real windows: from the third stop of a run it
// lands on the second, which the windows show as they showed it when the
// run first came there: the watch text, the input window (text and the
// match selected), the output window, the table's caret and the status.
#include "app/application.h"
#include "session_fixture.h"
#include "windows/table_view.h"
#include "windows/watch_view.h"

#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace {

const QByteArray kTable = "begin > store(s) 'q'\n"
                          "        endstore\n"
                          "'a' > append(s) 'a' endstore 'x'\n"
                          "'b' > out(s)\n";

// What the windows show at a stop.
struct Shown {
  QString status, watch, input, selected, output;
  int caretLine = 0;
  int stopLine = 0;
  bool operator==(const Shown &) const = default;
};

QDebug operator<<(QDebug debug, const Shown &shown) {
  return debug << shown.status << shown.watch << shown.input << shown.selected << shown.output
               << shown.caretLine << shown.stopLine;
}

struct Fixture : SessionFixture {
  Fixture() : SessionFixture(kTable, "abab\n") {
    frame().watchDocument()->watches().add("s", WatchKind::Store);
  }
  Shown shown() const {
    const EditView *input = view(WindowKind::Input);
    return {frame().messageText(),
            view(WindowKind::Watch)->viewText(),
            input->viewText(),
            input->textCursor().selectedText(),
            view(WindowKind::Output)->viewText(),
            view(WindowKind::Table)->caretLine(),
            app->debugRun().stopLine};
  }
  // At each stop in turn: what the windows show is noted, then the
  // stop's command is given.
  void atStops(std::vector<CommandId> commands, std::vector<Shown> &seen) {
    atEachStop([this, commands, &seen]() mutable -> std::optional<CommandId> {
      if (commands.empty()) {
        return std::nullopt;
      }
      seen.push_back(shown());
      const CommandId next = commands.front();
      commands.erase(commands.begin());
      return next;
    });
  }
};

} // namespace

class StepBackTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void fromTheThirdStopToTheSecond() {
    Fixture f;
    std::vector<Shown> seen;
    // Single Step Match: the first a, the first b, the second a; back to
    // the b; then on to the end.
    f.atStops({CommandId::SingleStepMatch, CommandId::SingleStepMatch, CommandId::StepBack,
               CommandId::Go},
              seen);
    f.frame().runCommand(CommandId::SingleStepMatch);
    QCOMPARE(seen.size(), std::size_t(4));
    QCOMPARE(seen[1].status, QStringLiteral("Break at line 4"));
    QCOMPARE(seen[1].selected, QStringLiteral("b"));
    QVERIFY2(seen[1].watch.contains(QStringLiteral("s = \"qa\"")), qPrintable(seen[1].watch));
    QCOMPARE(seen[2].stopLine, 3); // the third stop is another state
    QVERIFY(!(seen[2] == seen[1]));
    QCOMPARE(seen[3], seen[1]);
    QCOMPARE(fileText(f.path("out.txt")), QByteArray("xqaxqaa\n"));
    QCOMPARE(f.messages.texts(),
             QStringList{"Velora Debugger completed successfully, output file is:  " +
                         f.path("out.txt")});
  }
};

QTEST_MAIN(StepBackTest)
#include "step_back_test.moc"
