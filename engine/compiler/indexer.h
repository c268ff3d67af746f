// Indexing a compiled table: the options of its begin section, the code
// end, the define table, the change list, the group index and
// windowMinimum, then the order of the changes in each group.
// Entry points: indexTable(), sortGroups().
#pragma once

#include "table/engine_state.h"

namespace vel {

// Indexes the table code of `state`. False after TooManyChanges or GroupMultiplyDefined, with
// fatalError set. Safe on any code, including byte-form tables: no
// parameter word is trusted to index an array.
bool indexTable(EngineState &state);

// Orders the changes of every group (stable): by first search word, command-
// led changes last, heavier search sides first unless the table is unsorted.
// Sets each group's command start.
void sortGroups(EngineState &state);

} // namespace vel
