// Paths as the debugger shows and finds them: a path shortened for a window
// title, and where the settings file lies.
// Entry points: abbreviatePath(), settingsFilePath().
#pragma once

#include <QProcessEnvironment>
#include <QString>

// `path` in at most `maxLength` characters where it can be. A path under
// `homeFolder` is first written with "~" in its place. A path that still
// does not fit becomes "/..." (or "~/..." under the home folder) followed by
// the longest tail that begins at a "/" and fits; when not even the tail
// holding only the file name fits, the file name alone is given, even when
// it is longer than `maxLength`.
QString abbreviatePath(const QString &path, int maxLength, const QString &homeFolder);

// The settings file: $ZAVEVUVE_SETTINGS when set and not empty; otherwise
// the program file's name up to its first "." (the whole name when it begins
// with "."), with ".ini" appended, in $XDG_CONFIG_HOME, or in ~/.config when
// that is unset, empty or not an absolute path.
QString settingsFilePath(const QString &programPath, const QProcessEnvironment &environment);
