// The texts of margin_texts.def by name.
#pragma once

#include <QString>

enum class MarginText {
#define VELORA_MARGIN_TEXT(name, text) name,
#include "resources/margin_texts.def"
#undef VELORA_MARGIN_TEXT
};

inline QString marginText(MarginText id) {
  static constexpr const char *texts[] = {
#define VELORA_MARGIN_TEXT(name, text) text,
#include "resources/margin_texts.def"
#undef VELORA_MARGIN_TEXT
  };
  // Both expansions read the same list, so reordering it moves names and texts together and the
  // index stays right.
  return QString::fromUtf8(texts[static_cast<int>(id)]);
}
