// Looking a number up in the working state's name lists.
#include "names.h"

#include "../compiler/names.h" // the compiler's lookup, same name

namespace vel {

std::string nameOfNumber(NameListKind list, int32_t number) {
  return nameOfNumber(ws(), list, number);
}

} // namespace vel
