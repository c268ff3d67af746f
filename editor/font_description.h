/*
 * Describes a font as plain values, with a default for each.
 */
#pragma once
#include <QFont>
#include <QString>
struct FontDescription {
  int height = 0, weight = 0;
  bool italic = false, underline = false;
  int pitchAndFamily = 0, charSet = 0;
  QString faceName = QStringLiteral("System");
  QFont toFont() const { return QFont(); }
  static FontDescription fromFont(const QFont &, int keepCharSet) {
    FontDescription d;
    /* QFont has no character set, so the caller hands one in. */
    d.charSet = keepCharSet;
    return d;
  }
};
