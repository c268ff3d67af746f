// The store area: stores 1 to 1000 lie one after the other, each with a
// room that grows by 10 cells at a time; entry 1001 marks the end of all
// rooms.
#include "executor/stores.h"

#include <algorithm>

#include "executor/output.h"
#include "executor/predefined_store.h"
#include "executor/progress.h"
#include "instructions/code_reader.h"
#include "table/name_lists.h"
#include "table/report.h"

namespace vel {
namespace {

constexpr int32_t kRoomStep = 10;
constexpr int32_t kEndOfRooms = kStoreSlots - 1; // 1001

// Gives `store` 10 more cells of room by moving every later room up.
// False when the store area has no room left.
bool growRoom(EngineState &s, int32_t store) {
  const int32_t end = s.storeBegin[kEndOfRooms];
  if (end + kRoomStep + 1 >= static_cast<int32_t>(s.storeArea.size()))
    return false;
  Cell *area = s.storeArea.data();
  const int32_t from = s.storeEnd[store];
  progressCharge(s, static_cast<size_t>(end - from));
  std::copy_backward(area + from, area + end, area + end + kRoomStep);
  for (int32_t i = store + 1; i <= kEndOfRooms; ++i) {
    s.storeBegin[i] += kRoomStep;
    s.storeEnd[i] += kRoomStep;
  }
  return true;
}

// Emits one cell of a store's text, as outs does: capitalised when a
// caseless match asks for it, a double-byte cell as its two bytes.
void emitStoreCell(EngineState &s, Cell cell) {
  if (s.capitaliseNext) {
    cell = toUpper(cell);
    s.capitaliseNext = false;
  }
  const int16_t value = static_cast<int16_t>(cell);
  if (s.doublebyte && (value < -255 || value > 255)) {
    const Cell high = static_cast<Cell>(cell >> 8);
    const Cell low = static_cast<Cell>(cell & 0xFF);
    emitCell(s, high);
    warnIfBelowDoublebyteMinimums(s, high, low);
    emitCell(s, low);
    return;
  }
  emitCell(s, cell);
}

} // namespace

void appendToStore(EngineState &s, int32_t store, Cell cell) {
  if (!validStore(store))
    return;
  noteStoreChanged(s, store);
  if (s.storeEnd[store] >= s.storeBegin[store + 1] && !growRoom(s, store)) {
    if (!s.storeOverflowReported) {
      s.storeOverflowReported = true;
      const std::string name = nameOfNumber(s, Stores, store);
      report(Message::StoreOverflow, name.c_str());
    }
    return;
  }
  s.storeArea[static_cast<size_t>(s.storeEnd[store]++)] = cell;
}

void emptyStore(EngineState &s, int32_t store) {
  if (!validStore(store))
    return;
  s.storeEnd[store] = s.storeBegin[store];
  noteStoreChanged(s, store);
}

Cell takeLastCell(EngineState &s, int32_t store) {
  noteStoreChanged(s, store);
  return s.storeArea[static_cast<size_t>(--s.storeEnd[store])];
}

void incrementStore(EngineState &s, int32_t store) {
  noteStoreChanged(s, store);
  const int32_t length = storeLength(s, store);
  if (length > 0 &&
      addOneInPlace(s.storeArea.data() + s.storeBegin[static_cast<size_t>(store)], length))
    return;
  // Every digit carried (or there were none): one more digit in front.
  appendToStore(s, store, '0');
  if (storeLength(s, store) > 0)
    s.storeArea[static_cast<size_t>(s.storeBegin[static_cast<size_t>(store)])] = '1';
}

int32_t storeLength(const EngineState &s, int32_t store) {
  return static_cast<int32_t>(storeCells(s, store).size());
}

bool showsPredefinedText(const EngineState &s, int32_t store) {
  return validStore(store) && s.predefinedStoreKind[store] != 0 && storeLength(s, store) == 0;
}

std::vector<Cell> storeText(const EngineState &s, int32_t store) {
  if (showsPredefinedText(s, store)) {
    const std::string text = predefinedStoreText(s.predefinedStoreKind[store]);
    return std::vector<Cell>(text.begin(), text.end());
  }
  const std::span<const Cell> cells = storeCells(s, store);
  return std::vector<Cell>(cells.begin(), cells.end());
}

void startStoring(EngineState &s, int32_t store, bool keepContents) {
  s.activeStore = store;
  if (!keepContents) {
    s.storeOverflowReported = false;
    emptyStore(s, store);
  }
}

void pushStore(EngineState &s) {
  if (s.storeStackDepth >= kStoreStackSize) {
    report(Message::StoreStackOverflow);
    return;
  }
  s.storeStack[static_cast<size_t>(s.storeStackDepth++)] = s.activeStore;
}

void popStore(EngineState &s) {
  if (s.storeStackDepth <= 0) {
    report(Message::StoreStackUnderflow);
    return;
  }
  s.activeStore = s.storeStack[static_cast<size_t>(--s.storeStackDepth)];
}

void outputStore(EngineState &s, int32_t store, int32_t position) {
  if (showsPredefinedText(s, store)) {
    for (Cell cell : storeText(s, store))
      emitCell(s, cell);
    return;
  }
  // Emitting may grow other stores (moving this one) or, through an output
  // filter, let the host touch the handle, so the store is read afresh for
  // every cell. A store copied into itself copies what it held at the start.
  const int32_t count = storeLength(s, store);
  for (int32_t i = 0; i < count; ++i) {
    progressTick(s, position);
    const std::span<const Cell> cells = storeCells(s, store);
    if (i >= static_cast<int32_t>(cells.size()))
      break;
    emitStoreCell(s, cells[static_cast<size_t>(i)]);
  }
}

} // namespace vel
