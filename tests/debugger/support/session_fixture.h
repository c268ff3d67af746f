// A debugger session over a table and an input written into a scratch
// folder, with scripted message and dialog ports: what the tests that
// drive the real windows start from.
#pragma once

#include "app/application.h"
#include "scripted_dialog_port.h"
#include "scripted_message_port.h"
#include "test_files.h"
#include "windows/document_window.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

struct SessionFixture {
  // Keys reach the window's shortcuts only in the active window, so tests
  // that press keys start the session activated.
  enum class Start { Plain, Activated };

  QTemporaryDir folder;
  ScriptedMessagePort messages;
  ScriptedDialogPort dialogs;
  std::unique_ptr<Application> app;

  SessionFixture(const QByteArray &table, const QByteArray &input, Start how = Start::Plain)
      : how_(how) {
    writeText(path("table.vlt"), table);
    writeText(path("input.txt"), input);
    start();
  }
  QString path(const char *name) const { return folder.filePath(QString::fromLatin1(name)); }
  void start() {
    app = std::make_unique<Application>(messages, dialogs);
    QVERIFY(app->start({"-t", path("table.vlt"), "-o", path("out.txt"), path("input.txt")},
                       path("zavevuve.ini"), folder.path()));
    if (how_ == Start::Activated) {
      QApplication::setActiveWindow(&frame());
      QVERIFY(QTest::qWaitForWindowActive(&frame()));
    }
  }
  // Closes the program as Exit does, writing its settings, and starts it again.
  void exitAndStartAgain() {
    QVERIFY(frame().close());
    app->writeSettings();
    app.reset();
    start();
  }
  MainWindow &frame() const { return *app->mainFrame(); }
  EditView *view(WindowKind kind) const { return frame().childWindow(kind)->view(); }
  void caretToLine(int line) const {
    EditView *table = view(WindowKind::Table);
    table->setTextCursor(QTextCursor(table->document()->findBlockByNumber(line - 1)));
  }

  // A run stands still in a nested event loop, so a test acts at a stop
  // from a timer set before the run begins.

  // Runs `action` at the run's next stop, then gives `then` to the run.
  void atNextStop(std::function<void()> action, CommandId then, int tries = 2000) {
    QTimer::singleShot(1, [this, action, then, tries] {
      const DebugRun &run = app->debugRun();
      if (!run.stopped() && tries > 0) {
        atNextStop(action, then, tries - 1);
        return;
      }
      action();
      frame().runCommand(then);
    });
  }
  // At each stop until the run ends, `atStop` gives the command the run
  // goes on with; nothing leaves the run to the test's own commands.
  void atEachStop(std::function<std::optional<CommandId>()> atStop) {
    QTimer::singleShot(1, [this, atStop] {
      const DebugRun &run = app->debugRun();
      if (!run.active()) {
        return;
      }
      if (run.stopped()) {
        const std::optional<CommandId> next = atStop();
        if (!next) {
          return;
        }
        frame().runCommand(*next);
      }
      atEachStop(atStop);
    });
  }

private:
  Start how_;
};
