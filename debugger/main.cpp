// zavevuve: the Velora debugger. Starts the application with Qt's
// message boxes and dialogs and runs the event loop until the main window
// closes.
#include "main_frame.h"
#include "path_text.h"
#include "qt_ports.h"
#include "zav_evuve_app.h"

#include <QApplication>
#include <QDir>
#include <QProcessEnvironment>

int main(int argc, char *argv[]) {
  QApplication application(argc, argv);
  QtMessagePort messages;
  QtDialogPort dialogs;
  CZavEvuveApp app(messages, dialogs);
  const QString settingsPath = settingsFilePath(QCoreApplication::applicationFilePath(),
                                                QProcessEnvironment::systemEnvironment());
  if (!app.initInstance(application.arguments().mid(1), settingsPath, QDir::currentPath())) {
    return 1;
  }
  const int result = application.exec();
  app.exitInstance();
  return result;
}
