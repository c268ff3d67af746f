// The string table (strings.def) by name.
#pragma once

#include <QString>

enum class StringId {
#define VELORA_STRING(name, text) name,
#include "strings.def"
#undef VELORA_STRING
};

QString text(StringId id);
