// The texts of find_texts.def by name.
#pragma once

#include <QString>

enum class FindText {
#define VELORA_FIND_TEXT(name, text) name,
#include "resources/find_texts.def"
#undef VELORA_FIND_TEXT
};

inline QString findUiText(FindText id) {
  static constexpr const char *texts[] = {
#define VELORA_FIND_TEXT(name, text) text,
#include "resources/find_texts.def"
#undef VELORA_FIND_TEXT
  };
  // The cast works as an index because the enumerators count from 0 in the order of the list that
  // fills `texts`.
  return QString::fromUtf8(texts[static_cast<int>(id)]);
}
