// Stores: the store area and how a store grows, switching storing on and
// off, the store stack, and emitting text into the active store or the
// back buffer. Entry points: emitCell() (output.h) for everything a
// replacement produces, appendToStore() for writing one store directly (arithmetic
// results), storeText() for reading a store as its commands see it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "instructions/code_reader.h"
#include "table/engine_state.h"

namespace vel {

// Appends a cell to a store, growing its room by 10 cells when needed. A
// full store area reports StoreOverflow once until the next store command and
// drops the cell.
void appendToStore(EngineState &s, int32_t store, Cell cell);

// Empties a store; its room stays.
void emptyStore(EngineState &s, int32_t store);

// Removes and returns the last cell of a non-empty store.
Cell takeLastCell(EngineState &s, int32_t store);

// The cells a store holds now. Valid until the store area next changes
// (any append, or a host call that reinitialises the handle).
int32_t storeLength(const EngineState &s, int32_t store);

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
std::vector<Cell> storeText(const EngineState &s, int32_t store);

// Whether a store is empty and predefined, so that its text is made from
// the clock or the version.
bool showsPredefinedText(const EngineState &s, int32_t store);

// The store writer. Every write to a store's cells goes through it:
// noteStoreChanged() for each, so that the store's class bitmap goes out of
// date and the first-character set is cleared when it depends on the
// store's contents; appendToStore(), emptyStore(), takeLastCell() and
// incrementStore() for single steps; StoreRoom, the inline form for loops
// that write many cells into one store without growing it.
inline void noteStoreChanged(EngineState &s, int32_t store) {
  if (store < 0 || store >= kStoreSlots)
    return;
  ++s.storeWrites[static_cast<size_t>(store)];
  if (s.firstCharStores[static_cast<size_t>(store)])
    s.firstCharSetValid = false;
}

// The free room of one store, from its end to the next store's start, for
// writing cells in place with the store's end kept here: open() only for a
// store in range whose positions lie inside the area and that the
// first-character set does not depend on (so writing it only needs the
// cells and the count of writes). commit() puts the end back into the
// state; it may be called again after more has been written.
class StoreRoom {
public:
  StoreRoom() = default;
  StoreRoom(EngineState &s, int32_t store) {
    if (!validStore(store) || s.firstCharStores[static_cast<size_t>(store)])
      return;
    const int32_t begin = s.storeBegin[static_cast<size_t>(store)];
    const int32_t end = s.storeEnd[static_cast<size_t>(store)];
    const int32_t roomEnd = s.storeBegin[static_cast<size_t>(store) + 1];
    if (begin < 0 || end < begin || roomEnd < end ||
        roomEnd > static_cast<int32_t>(s.storeArea.size()))
      return;
    store_ = store;
    cells_ = s.storeArea.data();
    begin_ = begin;
    end_ = end;
    roomEnd_ = roomEnd;
  }
  bool open() const { return cells_ != nullptr; }
  int32_t store() const { return store_; }
  int32_t left() const { return roomEnd_ - end_; }
  bool empty() const { return end_ == begin_; }
  Cell last() const { return cells_[end_ - 1]; } // not empty()
  // Where the next cell goes; cells written there count once advance()d.
  Cell *next() const { return cells_ + end_; }
  void advance(int32_t n) {
    end_ += n;
    writes_ += static_cast<uint32_t>(n);
  }
  void put(Cell cell) {
    cells_[end_++] = cell;
    ++writes_;
  }
  void commit(EngineState &s) {
    if (store_ == 0)
      return;
    s.storeEnd[static_cast<size_t>(store_)] = end_;
    s.storeWrites[static_cast<size_t>(store_)] += writes_;
    writes_ = 0;
  }

private:
  int32_t store_ = 0;
  Cell *cells_ = nullptr;
  int32_t begin_ = 0, end_ = 0, roomEnd_ = 0;
  uint32_t writes_ = 0;
};

// One cell into a store's room when it has room left and the
// first-character set does not depend on it; false, having done nothing,
// otherwise (appendToStore() then grows the room or reports the overflow).
inline bool putInRoom(EngineState &s, int32_t store, Cell cell) {
  if (!validStore(store) || s.firstCharStores[static_cast<size_t>(store)])
    return false;
  const int32_t end = s.storeEnd[static_cast<size_t>(store)];
  if (end < 0 || end >= s.storeBegin[static_cast<size_t>(store) + 1] ||
      static_cast<size_t>(end) >= s.storeArea.size())
    return false;
  s.storeArea[static_cast<size_t>(end)] = cell;
  s.storeEnd[static_cast<size_t>(store)] = end + 1;
  ++s.storeWrites[static_cast<size_t>(store)];
  return true;
}

// The cells of a store for changing in place (decr's digits), for a
// caller that notes the change (noteStoreChanged()). Empty for an empty
// store or one out of range.
inline std::span<Cell> writableStoreCells(EngineState &s, int32_t store) {
  const std::span<const Cell> cells = storeCells(s, store);
  if (cells.empty())
    return {};
  return std::span<Cell>(s.storeArea)
      .subspan(static_cast<size_t>(s.storeBegin[static_cast<size_t>(store)]), cells.size());
}

// Whether incr changes these cells in place: one of them is not a 9.
inline bool incrementsInPlace(std::span<const Cell> cells) {
  if (cells.empty())
    return false;
  if (cells.back() != '9')
    return true;
  for (const Cell cell : cells)
    if (cell != '9')
      return true;
  return false;
}

// incr's digits in place: the last cell that is not a 9 goes up by one and
// the 9s after it become 0s. False when every cell is a 9 (they are all 0s
// then) or there is none.
inline bool addOneInPlace(Cell *cells, int32_t length) {
  for (int32_t i = length; i > 0; --i) {
    if (cells[i - 1] != '9') {
      ++cells[i - 1];
      return true;
    }
    cells[i - 1] = '0';
  }
  return false;
}

// incr's write: the digits go up by one in place; when every cell is a 9
// (or there is none) they become 0s and a 1 goes in front, the store
// growing by one cell (which may report the overflow of a full area).
void incrementStore(EngineState &s, int32_t store);

// store(s), append(s), endstore, store push, store pop.
void startStoring(EngineState &s, int32_t store, bool keepContents);
inline void stopStoring(EngineState &s) { s.activeStore = 0; }
void pushStore(EngineState &s);
void popStore(EngineState &s);

// out(s) and outs(s): the store's text emitted to where output now goes
// (out ends storing first). Each cell is a unit of work; the run may be
// stopped between cells, with `position` (the command's code) as its line.
void outputStore(EngineState &s, int32_t store, int32_t position = kNoPosition);

} // namespace vel
