// ViewPrinting: Print, Print Preview, Print Setup and Page Setup for the
// edit views: the one printer whose options the dialogs keep, the page
// setup, and the print job made from a view (its text, its print font and
// tab width, the header and footer times).
#pragma once

#include "editor/page_setup.h"
#include "editor/print_job.h"

#include <memory>

class EditView;
class DialogPort;
class QPrinter;
class QWidget;

// The document a view shows: its file path (empty for a new table) and title.
struct PrintedDocument {
  QString path;
  QString title;
};

class ViewPrinting {
public:
  ViewPrinting(PageSetup &pageSetup, DialogPort &dialogs, QWidget *owner);
  ~ViewPrinting();

  void print(const EditView &view, const PrintedDocument &document);
  void preview(const EditView &view, const PrintedDocument &document);
  void printSetup();
  void pageSetup();

  QPrinter &printer();
  // The job for the printer at the moment `now`.
  PrintJob makeJob(const EditView &view, const PrintedDocument &document, const QPrinter &printer,
                   std::time_t now) const;

private:
  PageSetup &pageSetup_;
  DialogPort &dialogs_;
  QWidget *owner_;
  std::unique_ptr<QPrinter> printer_;
};
