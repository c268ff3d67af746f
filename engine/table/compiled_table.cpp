// A compiled table before any compile: no defines and no groups.
#include "table/compiled_table.h"

namespace vel {

CompiledTable::CompiledTable() {
  defineTable.fill(kNoPosition);
  groupStart.fill(kNoPosition);
  groupCommandStart.fill(kNoPosition);
  groupEnd.fill(kNoPosition);
}

} // namespace vel
