// Looking names and numbers up in a compiled table's name lists.
#include "table/name_lists.h"

namespace vel {

std::string nameOfNumber(const CompiledTable &table, NameListKind kind, int32_t number) {
  if (kind >= Stores && kind <= Defines) {
    for (const NameEntry &entry : table.names[kind].entries)
      if (entry.number == number)
        return entry.name;
  }
  return std::to_string(number);
}

const NameEntry *findName(const CompiledTable &table, NameListKind kind, const std::string &name) {
  if (kind < Stores || kind > Defines)
    return nullptr;
  for (const NameEntry &entry : table.names[kind].entries)
    if (entry.name == name)
      return &entry;
  return nullptr;
}

} // namespace vel
