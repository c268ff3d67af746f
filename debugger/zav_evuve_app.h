// CZavEvuveApp: the application object (placeholder until start-up lands).
#pragma once

#include <QApplication>

class CZavEvuveApp : public QApplication {
public:
  CZavEvuveApp(int &argc, char **argv) : QApplication(argc, argv) {}
  bool initInstance() { return true; }
  int run() { return 0; }
};
