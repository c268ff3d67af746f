// Printing a text page by page: a header line above the body and a footer
// line below it on every page, the body laid out by a QTextDocument in the
// print font with the view's tab width.
#pragma once

#include "editor/page_setup.h"

#include <QFont>
#include <QString>
#include <ctime>

class QPrinter;

struct PrintJob {
  QString text;          // lines joined by '\n'
  QFont font;            // sized for the printer
  qreal tabWidth = 0;    // printer pixels of one tab stop; 0: the font's default
  PageSetupValues setup; // the templates
  QString filePath;      // what "&f" shows: the path, or the title without one
  std::time_t headerTime = 0;
  std::time_t footerTime = 0;
};

// Prints every page of the job on the printer (a PDF file or a device) and
// returns the number of pages; 0 when the printer could not be opened.
int printPages(QPrinter &printer, const PrintJob &job);
