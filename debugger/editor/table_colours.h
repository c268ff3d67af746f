// TableColours: how the table window shows each kind of token, in one set
// for light and one for dark palettes. None is pure blue or yellow, the
// colours of the breakpoint dot and the stop arrow, and none sets a
// background but the begin section's faint one, so that the margin's
// marks and the selection stay as they are.
#pragma once

#include "editor/table_tokenizer.h"

#include <QColor>
#include <QPalette>
#include <QTextCharFormat>
#include <array>

class TableColours {
public:
  // The set for a palette: dark when its base colour is dark.
  static TableColours forPalette(const QPalette &palette);
  static bool isDark(const QPalette &palette);

  const QTextCharFormat &format(TokenClass kind) const {
    return formats_[static_cast<std::size_t>(kind)];
  }
  // Behind the text of the begin section's lines.
  QColor beginSectionBackground() const { return beginBackground_; }
  bool dark() const { return dark_; }

private:
  std::array<QTextCharFormat, kTokenClassCount> formats_{};
  QColor beginBackground_;
  bool dark_ = false;
};
