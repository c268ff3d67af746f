// dialogFolder: where a file dialog of the main window opens. The dialogs
// start beside the files the user works on, not in the working folder the
// program happened to be started from.
#pragma once

#include <QString>

enum class DialogSubject { Table, Input, Output };

struct CurrentFiles {
  QString table;
  QString input;
  QString output;
};

// The folder of the file the dialog is about, else of the table, else of
// the input (the first of them whose folder exists); empty when none does.
// With `selectFile` the file itself is given when it exists, so that a
// Save As dialog shows its name.
QString dialogFolder(DialogSubject subject, const CurrentFiles &files, bool selectFile = false);
