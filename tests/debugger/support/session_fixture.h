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
#include <memory>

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

private:
  Start how_;
};
