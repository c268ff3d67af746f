/*
 * Looks up a text by using its StringId as the index into an array.
 */
#include "resources/string_table.h"

namespace {

constexpr const char *kStrings[] = {
#define VELORA_STRING(name, text) text,
#include "resources/string_table.def"
#undef VELORA_STRING
};

} // namespace

QString text(StringId id) { return QString::fromUtf8(kStrings[static_cast<int>(id)]); }
