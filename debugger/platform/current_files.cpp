/*
 * Picks a dialog's starting place from the paths at hand, testing the disk at each call, so a
 * folder deleted since is passed over.
 */
#include "platform/current_files.h"

#include <QFileInfo>

namespace {

QString subjectPath(DialogSubject subject, const CurrentFiles &files) {
  switch (subject) {
  case DialogSubject::Table:
    return files.table;
  case DialogSubject::Input:
    return files.input;
  case DialogSubject::Output:
    return files.output;
  }
  return {};
}

} // namespace

QString dialogFolder(DialogSubject subject, const CurrentFiles &files, bool selectFile) {
  const QString own = subjectPath(subject, files);
  if (selectFile && !own.isEmpty() && QFileInfo(own).isFile()) {
    return QFileInfo(own).absoluteFilePath();
  }
  // For the table or the input, the same path comes up twice, which does not alter the result.
  for (const QString &path : {own, files.table, files.input}) {
    if (path.isEmpty()) {
      continue;
    }
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (folder.isDir()) {
      return folder.absoluteFilePath();
    }
  }
  return {};
}
