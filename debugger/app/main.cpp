// zavevuve: the Velora debugger. Starts the application with Qt's
// message boxes and dialogs and runs the event loop until the main window
// closes; `zavevuve --version` prints the version and ends.
#include "app/application.h"
#include "platform/path_text.h"
#include "platform/qt_dialog_port.h"
#include "platform/qt_message_port.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[]) {
  // Answered before any window system is needed, as a tool's --version is.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("zavevuve " ZAVEVUVE_VERSION "\n", stdout);
    return 0;
  }
  QApplication application(argc, argv);
  QtMessagePort messages;
  QtDialogPort dialogs;
  Application app(messages, dialogs);
  const QString settingsPath = settingsFilePath(QCoreApplication::applicationFilePath(),
                                                QProcessEnvironment::systemEnvironment());
  if (!app.start(application.arguments().mid(1), settingsPath, QDir::currentPath())) {
    return 1;
  }
  const int result = application.exec();
  app.writeSettings();
  return result;
}
