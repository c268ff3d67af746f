// Stores: the store area and how a store grows, switching storing on and
// off, the store stack, and emitting text into the active store or the
// back buffer. Entry points: emitCell() (output.h) for everything a
// replacement produces, appendToStore() for writing one store directly (arithmetic
// results), storeText() for reading a store as its commands see it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "table/engine_state.h"

namespace vel {

// Appends a cell to a store, growing its room by 10 cells when needed. A
// full store area reports StoreOverflow once until the next store command and
// drops the cell.
void appendToStore(int32_t store, Cell cell);

// Empties a store; its room stays.
void emptyStore(int32_t store);

// Removes and returns the last cell of a non-empty store.
Cell takeLastCell(int32_t store);

// The cells a store holds now. Valid until the store area next changes
// (any append, or a host call that reinitialises the handle).
std::span<const Cell> storeCells(int32_t store);
int32_t storeLength(int32_t store);

// storeCells() for callers that hold the working state: the hot paths of
// matching read classes at nearly every position.
inline std::span<const Cell> storeCells(const EngineState &s, int32_t store) {
  if (store < 1 || store > kMaxNameNumber)
    return {};
  const int32_t begin = s.storeBegin[static_cast<size_t>(store)];
  const int32_t end = s.storeEnd[static_cast<size_t>(store)];
  if (begin < 0 || end <= begin || end > static_cast<int32_t>(s.storeArea.size()))
    return {};
  return {s.storeArea.data() + begin, static_cast<size_t>(end - begin)};
}

// A store's text as out, outs and the comparisons read it: its cells, or
// for an empty predefined store (current date, time, version) the bytes of
// its current value, one cell each.
std::vector<Cell> storeText(int32_t store);

// Whether a store is empty and predefined, so that its text is made from
// the clock or the version.
bool showsPredefinedText(int32_t store);

// Every write to a store goes through here (or does what it does): the
// store's class bitmap goes out of date, and the first-character set is
// cleared when it depends on the store's contents.
inline void noteStoreChanged(EngineState &s, int32_t store) {
  if (store < 0 || store >= kStoreSlots)
    return;
  ++s.storeWrites[static_cast<size_t>(store)];
  if (s.firstCharStores[static_cast<size_t>(store)])
    s.firstCharSetValid = false;
}
void noteStoreChanged(int32_t store);

// store(s), append(s), endstore, store push, store pop.
void startStoring(int32_t store, bool keepContents);
void stopStoring();
void pushStore();
void popStore();

// out(s) and outs(s): the store's text emitted to where output now goes
// (out ends storing first). Each cell is a unit of work; the run may be
// stopped between cells, with `position` (the command's code) as its line.
void outputStore(int32_t store, int32_t position = kNoPosition);

} // namespace vel
