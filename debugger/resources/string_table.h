// The string table (string_table.def) by name.
#pragma once

#include <QString>

enum class StringId {
#define VELORA_STRING(name, text) name,
#include "resources/string_table.def"
#undef VELORA_STRING
};

QString text(StringId id);
