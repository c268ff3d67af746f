#pragma once

#include <QString>

// The "ChildWindowsStates" setting: per window, Closed when it was closed at
// the last exit, Open when it was open. Only Closed keeps a window from
// opening at start-up (the table window always opens).
struct ChildWindowStates {
  static constexpr int Closed = 20;
  static constexpr int Open = 21;

  int input = 21, table = 22, output = 21, watch = 21;

  // Reads "in%u,vlt%u,out%u,watch%u"; a missing or malformed value gives the
  // defaults.
  static ChildWindowStates parse(const QString &text);
  QString format() const;
};
