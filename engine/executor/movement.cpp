// back, fwd, omit and their u forms.
#include "executor/movement.h"

#include "executor/input.h"
#include "executor/output.h"
#include "executor/stores.h"
#include "instructions/code_reader.h"
#include "table/report.h"

namespace vel {
namespace {

// Moves cells across the boundary between output and input. Going back takes the newest emitted
// cells and writes them into the window just before the cursor, so they are matched again; going
// forward advances the cursor and optionally emits what it passes. Both work on the active store
// while one is set, otherwise on the back buffer. A forward move that runs out of input parks its
// remaining count in the state, and the next call picks it up.
constexpr int32_t kMaxBackCount = 32767;

bool canMoveBack(const EngineState &s) {
  // The cell is written into the window slot before the cursor, so a cursor at 0 leaves no room
  // for it.
  if (s.inputCursor <= 0)
    return false;
  return s.activeStore != 0 ? storeLength(s, s.activeStore) > 0 : !backBufferEmpty(s);
}

// Takes the newest emitted cell (of the active store, or of the back
// buffer) and places it in front of the cursor.
void moveOneCellBack(EngineState &s) {
  Cell cell;
  if (s.activeStore != 0) {
    cell = takeLastCell(s, s.activeStore);
  } else {
    cell = s.backBuffer.takeNewest();
  }
  s.inputWindow[static_cast<size_t>(--s.inputCursor)] = cell;
}

// Parses a store's text as a decimal number; false when it is none or
// does not fit 32 bits.
bool storeNumber(const EngineState &s, int32_t store, int64_t &value) {
  const std::vector<Cell> text = storeText(s, store);
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+'))
    i = 1;
  // Rejects an empty store, a lone sign and more than 10 digits; that length cap also keeps the
  // int64 sum from overflowing.
  if (i == text.size() || text.size() - i > 10)
    return false;
  value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9')
      return false;
    value = value * 10 + (text[i] - '0');
  }
  if (negative)
    value = -value;
  return value >= INT32_MIN && value <= INT32_MAX;
}

} // namespace

int32_t backCountFromStore(EngineState &s, int32_t store) {
  int64_t value = 0;
  if (!storeNumber(s, store, value))
    return 1; // a store that holds no number backs one cell
  if (value < 0 || value > kMaxBackCount) {
    report(Message::BackValueInappropriate, static_cast<intptr_t>(value));
    return 1;
  }
  int32_t count = static_cast<int32_t>(value);
  // While storing, a count beyond the store's length is cut to it without a message; the back
  // buffer's limit below reports and falls back to 1.
  if (s.activeStore != 0)
    return std::min(count, storeLength(s, s.activeStore));
  if (count > kBackBufferCells) {
    report(Message::BackValueTooLarge, count);
    return 1;
  }
  return count;
}

void backUp(EngineState &s, int32_t count, bool characterForm) {
  // With the input finished, the first step only clears that flag and moves no cell, so a count of
  // 1 ends here.
  if (count > 0 && s.finished) {
    s.finished = false;
    --count;
  }
  for (; count > 0; --count) {
    if (!canMoveBack(s)) {
      report(s.activeStore != 0 ? Message::BackedTooFarStoring : Message::BackedUpTooFar);
      return;
    }
    moveOneCellBack(s);
    // Cells return last first, so a character's continuation cells arrive before its lead: for C3
    // A9, A9 keeps the loop going and C3 ends it.
    while (characterForm && isContinuation(s.inputWindow[static_cast<size_t>(s.inputCursor)]) &&
           canMoveBack(s))
      moveOneCellBack(s);
  }
}

MoveResult moveForward(EngineState &s, int32_t count, bool copy, bool characterForm) {
  bool inCharacter = false;
  // A parked move overrides the `count` argument, but `copy` and `characterForm` must be passed
  // again as before.
  if (s.pendingMoveCount > 0) {
    count = s.pendingMoveCount;
    inCharacter = s.pendingMoveInCharacter;
    s.pendingMoveCount = 0;
    s.pendingMoveInCharacter = false;
  } else if (s.finished) {
    return MoveResult::Done;
  }
  while (count > 0) {
    if (s.inputCursor >= s.inputEnd) {
      fillWindow(s);
      if (s.needInput) {
        s.pendingMoveCount = count;
        s.pendingMoveInCharacter = inCharacter;
        return MoveResult::NeedInput;
      }
      if (s.inputCursor >= s.inputEnd) {
        // A character is counted only when the cell after it is seen, and here none will come.
        if (inCharacter) { // the input ends with this character
          inCharacter = false;
          --count;
          continue;
        }
        s.finished = true;
        return MoveResult::RanOut;
      }
    }
    const Cell cell = s.inputWindow[static_cast<size_t>(s.inputCursor)];
    // The cell stays unread: it begins the next character, or is left at the cursor when the count
    // reaches 0.
    if (inCharacter && !isContinuation(cell)) {
      inCharacter = false;
      --count;
      continue;
    }
    ++s.inputCursor;
    if (copy)
      emitCell(s, cell);
    if (characterForm)
      inCharacter = true;
    else
      --count;
  }
  return MoveResult::Done;
}

} // namespace vel
