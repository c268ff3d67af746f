/*
 * Keeps a run's paths and switches, empty or off until set, and flattens an argument list into one
 * space-separated string.
 */
#pragma once
#include "ports.h"
#include <QStringList>
struct CommandLine {
  QString inputPath, tablePath, outputPath;
  bool appendOutput = false, quietOverwrite = false, noCompletionMessage = false, utf8Input = false;
};
inline QString joinArguments(const QStringList &a) { return a.join(u' '); }
inline bool parseCommandLine(const QString &, CommandLine &, MessagePort &) { return true; }
