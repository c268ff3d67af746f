// profilePathFor: the profile is named from the file name alone, so dots in
// folder names never move it out of the table's folder or make tables share
// one profile.
#include "platform/profile_path.h"

QString profilePathFor(const QString &tablePath) {
  if (tablePath.isEmpty()) {
    return QString();
  }
  const qsizetype nameStart = tablePath.lastIndexOf(u'/') + 1;
  const qsizetype dot = tablePath.indexOf(u'.', nameStart);
  const bool cut = dot > nameStart; // a leading "." does not end the name
  return (cut ? tablePath.left(dot) : tablePath) + QStringLiteral(".vdp");
}
