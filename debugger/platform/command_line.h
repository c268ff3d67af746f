// The debugger's command line: the program's arguments joined into one line
// and the switches read from it.
// Entry points: joinArguments(), parseCommandLine().
//
// The line is any number of switches (-t <table>, -o <output>, -a, -q, -n,
// -u), then optionally the input path, then anything, which is ignored. A
// path in double quotes may hold blanks. Every fault is shown through the
// message port and makes parsing fail.
#pragma once

#include "platform/dialog_port.h"
#include "platform/message_port.h"

#include <QString>
#include <QStringList>

struct CommandLine {
  QString inputPath;
  QString tablePath;
  QString outputPath;
  bool appendOutput = false;        // -a
  bool quietOverwrite = false;      // -q
  bool noCompletionMessage = false; // -n
  bool utf8Input = false;           // -u
};

// The arguments (without the program name) joined with blanks; an argument
// that holds a blank, or is empty, is put in double quotes so that it stays
// one token.
QString joinArguments(const QStringList &arguments);

// Reads `text` into `result`, which should start as a default CommandLine.
// Returns false after showing the message of the first fault. Giving both -q
// and -a is no fault: an information box says both are ignored, and both
// flags end cleared.
bool parseCommandLine(const QString &text, CommandLine &result, MessagePort &messages);
