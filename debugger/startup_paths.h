/*
 * Inline startup helpers that answer with defaults, pass a table path through unchanged, and
 * describe each file dialog by its title alone.
 */
#pragma once
#include "command_line.h"
#include "ini_file.h"
#include "ports.h"
struct ChildWindowStates {
  int input = 21, table = 22, output = 21, watch = 21;
  static ChildWindowStates parse(const QString &) { return {}; }
  QString format() const {
    /* Numbered place markers are filled in the order of the arg calls, so the defaults give
       "in21,vlt22,out21,watch21". Keep the calls in that order when adding a field. */
    return QStringLiteral("in%1,vlt%2,out%3,watch%4").arg(input).arg(table).arg(output).arg(watch);
  }
};
inline FileDialogRequest stubDialog(const char *t) {
  FileDialogRequest r;
  r.title = QString::fromLatin1(t);
  return r;
}
inline FileDialogRequest inputFileDialog() { return stubDialog("Set Input File"); }
inline FileDialogRequest tableFileDialog() { return stubDialog("Open Vel Table"); }
inline FileDialogRequest outputFileDialog() { return stubDialog("Set Output File"); }
inline bool completePaths(CommandLine &, const IniFile &, MessagePort &, DialogPort &,
                          ChildWindowStates &, const QString &) {
  return true;
}
inline QString resolveTablePath(const QString &p) { return p; }
