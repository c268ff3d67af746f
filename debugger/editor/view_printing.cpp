// The printing commands of the edit views.
#include "editor/view_printing.h"

#include "editor/edit_view.h"
#include "editor/page_header.h"
#include "editor/preview_dialog.h"
#include "platform/dialog_port.h"
#include "platform/message_port.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <cmath>

namespace {

// With no primary screen, 96 dots per inch stands in, so that the scaling in printFont and makeJob
// still has a value to divide by.
double screenDpi() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// The printer font when there is one (heights in printer units); else the
// display font scaled from the screen to the printer. The system font,
// sized in points, scales by itself.
QFont printFont(const EditView &view, int printerDpi) {
  if (view.hasPrinterFont()) {
    return view.printerFont().toFont();
  }
  QFont font = view.font();
  // pixelSize() is -1 for a font sized in points, so only pixel sizes are scaled: 16 pixels at 96
  // dpi become 16 * 1200 / 96 = 200 at 1200 dpi.
  if (!view.displayFont().isEmpty() && font.pixelSize() > 0) {
    font.setPixelSize(qMax(1, int(std::lround(font.pixelSize() * printerDpi / screenDpi()))));
  }
  return font;
}

} // namespace

ViewPrinting::ViewPrinting(PageSetup &pageSetup, DialogPort &dialogs, QWidget *owner)
    : pageSetup_(pageSetup), dialogs_(dialogs), owner_(owner) {}

// Defined here, where QPrinter is a complete type: the unique_ptr needs that to delete it.
ViewPrinting::~ViewPrinting() = default;

QPrinter &ViewPrinting::printer() {
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  }
  return *printer_;
}

PrintJob ViewPrinting::makeJob(const EditView &view, const PrintedDocument &document,
                               const QPrinter &printer, std::time_t now) const {
  PrintJob job;
  job.text = view.viewText();
  job.font = printFont(view, printer.resolution());
  // Scaled as the font is, to keep columns in line: 32 at 96 dpi becomes 200 at 600 dpi.
  job.tabWidth = view.tabWidth() * printer.resolution() / screenDpi();
  job.setup = pageSetup_.values;
  job.filePath = document.path.isEmpty() ? document.title : document.path;
  job.headerTime = pageHeaderTime(job.setup.headerTime, document.path, now);
  job.footerTime = pageHeaderTime(job.setup.footerTime, document.path, now);
  return job;
}

void ViewPrinting::print(const EditView &view, const PrintedDocument &document) {
  QPrinter &target = printer();
  if (!dialogs_.choosePrinter(target, owner_)) {
    return;
  }
  // The job is made after the dialog, since the choice made there can change the resolution that
  // the font and tab width depend on.
  printPages(target, makeJob(view, document, target, std::time(nullptr)));
}

void ViewPrinting::preview(const EditView &view, const PrintedDocument &document) {
  PreviewDialog dialog(
      &printer(),
      [this, &view, &document](QPrinter *target) {
        // Each call makes a new job with the current page setup and time. The captured references
        // hold because the dialog ends with this function.
        printPages(*target, makeJob(view, document, *target, std::time(nullptr)));
      },
      owner_);
  dialogs_.run(dialog);
  if (dialog.printRequested()) {
    print(view, document);
  }
}

void ViewPrinting::printSetup() { dialogs_.setUpPrinter(printer(), owner_); }

void ViewPrinting::pageSetup() {
  PageSetupDialog dialog(pageSetup_.values, owner_);
  if (dialogs_.run(dialog) == QDialog::Accepted) {
    pageSetup_.values = dialog.values();
  }
}
