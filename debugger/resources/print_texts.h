// The texts of print_texts.def by name.
#pragma once

#include <QString>

enum class PrintText {
#define VELORA_PRINT_TEXT(name, text) name,
#include "resources/print_texts.def"
#undef VELORA_PRINT_TEXT
};

inline QString printUiText(PrintText id) {
  static constexpr const char *texts[] = {
#define VELORA_PRINT_TEXT(name, text) text,
#include "resources/print_texts.def"
#undef VELORA_PRINT_TEXT
  };
  // Name and text sit in one list entry, so the enumerator's value picks the text that was written
  // beside it.
  return QString::fromUtf8(texts[static_cast<int>(id)]);
}
