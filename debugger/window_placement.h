/*
 * A window placement record with its defaults, a parser that yields no placement and a formatter
 * that yields no text.
 */
#pragma once
#include <QRect>
#include <QString>
#include <optional>
struct WindowPlacement {
  unsigned flags = 0, showCommand = 1;
  int minX = -1, minY = -1, maxX = -1, maxY = -1;
  QRect normal;
};
inline std::optional<WindowPlacement> parsePlacement(const QString &) { return std::nullopt; }
inline QString formatPlacement(const WindowPlacement &) { return QString(); }
