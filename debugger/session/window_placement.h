// Window placement strings: the main and child windows' positions kept in
// the settings file as ten numbers,
// "flags,showCommand,minX,minY,maxX,maxY,left,top,right,bottom".
// Entry points: parsePlacement(), formatPlacement().
#pragma once

#include <QRect>
#include <QString>
#include <optional>

struct WindowPlacement {
  // The flags of a window that was maximized when its placement was taken:
  // it comes back maximized.
  static constexpr unsigned RestoreToMaximized = 2;

  unsigned flags = 0, showCommand = 1;
  int minX = -1, minY = -1, maxX = -1, maxY = -1;
  // The normal (restored) rectangle as Qt holds it. The string's right and
  // bottom are exclusive edges: right = normal.right() + 1 = x + width,
  // bottom = normal.bottom() + 1 = y + height. So a window's normalGeometry()
  // goes in unchanged, and "0,0,...,10,20,110,220" reads as
  // QRect(10, 20, 100, 200).
  QRect normal;
};

// The placement a string holds, or nothing when it does not begin with ten
// comma-separated numbers (flags and show command unsigned, the others
// signed) or its right or bottom edge cannot be held by a QRect. Text after
// the tenth number is ignored.
std::optional<WindowPlacement> parsePlacement(const QString &text);

QString formatPlacement(const WindowPlacement &placement);
