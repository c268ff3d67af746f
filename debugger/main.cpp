// zavevuve: the Velora debugger. Starts the application and runs its
// event loop until the main window closes.
#include "zav_evuve_app.h"

int main(int argc, char *argv[]) {
  CZavEvuveApp app(argc, argv);
  if (!app.initInstance()) {
    return 1;
  }
  return app.run();
}
