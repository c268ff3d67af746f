// The three file paths at start-up (input, change table, output).
// Entry points: completePaths(), resolveTablePath().
//
// Paths the command line left empty come from the settings file, else from a
// file dialog; they are then made full, refused when they hold a wildcard,
// and an input file that does not open is offered for choosing again. The
// three dialog requests are also those of the main window's file commands.
#pragma once

#include "platform/child_window_states.h"
#include "platform/command_line.h"
#include "platform/dialog_port.h"
#include "platform/ini_file.h"
#include "platform/message_port.h"

#include <QString>

FileDialogRequest inputFileDialog();  // "Set Input File": open, must exist
FileDialogRequest tableFileDialog();  // "Open Vel Table": open, must exist, suffix vlt
FileDialogRequest outputFileDialog(); // "Set Output File": save, asks before replacing

// Fills the empty paths of `paths` (input, table, output in this order) from
// the settings "InputFile", "VelTable", "OutputFile" of section "Settings",
// else from a dialog; a file chosen in a dialog sets its window's state code
// to Open. Then makes the paths full from `currentDirectory`, refuses a
// wildcard (input, table, output in this order) and, when the input file
// does not open for reading, says so and offers the input dialog again (its
// cancel keeps the old path). Returns false after a cancelled dialog (no
// message) or a wildcard message.
bool completePaths(CommandLine &paths, const IniFile &settings, MessagePort &messages,
                   DialogPort &dialogs, ChildWindowStates &states, const QString &currentDirectory);

// A table path that does not open for reading, with its trailing blanks, tabs
// and line feeds removed and ".VLT", or else ".vlt", appended, when such a
// file opens; otherwise the path unchanged.
QString resolveTablePath(const QString &tablePath);
