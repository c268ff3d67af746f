// Looking a number up in the working state's name lists.
#include "executor/names.h"

#include "table/name_lists.h"

namespace vel {

std::string nameOfNumber(NameListKind list, int32_t number) {
  return nameOfNumber(ws(), list, number);
}

} // namespace vel
