// Looking a number up in the working state's name lists.
#include "names.h"

namespace vel {

std::string nameOfNumber(NameListKind list, int32_t number) {
  if (list >= Stores && list <= Defines)
    for (const NameEntry &entry : ws().names[list].entries)
      if (entry.number == number)
        return entry.name;
  return std::to_string(number);
}

} // namespace vel
