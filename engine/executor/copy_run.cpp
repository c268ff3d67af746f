// The copy run: the positions of a group without changes, where every
// cell passes on as it came. The cells go from the input source to the
// back-buffer ring in blocks, and the ring's oldest on to the output
// area, without a trial, a test or a pass through the input window per
// cell. The window itself is kept as the match loop would have it: the
// run follows the loop's refills (where each starts and how many cells
// it reads), reading the cells into a stage of its own, and writes the
// last refill's window back when it stops; where a refill needs more
// input than the source holds, the loop's own refill is made.
#include "executor/copy_run.h"

#include <algorithm>
#include <cstring>

#include "executor/fast_run_steps.h"
#include "executor/input.h"
#include "executor/output.h"
#include "instructions/code_reader.h"

namespace vel {
namespace {

thread_local bool copyRuns = true;

// The fresh cells one refill of the window reads at most (in UTF-8 mode
// up to five more, to complete the last character).
constexpr int32_t kWindowFreshCells = kWindowFillLimit - kWindowStart;
constexpr int32_t kMostCharacterCompletion = 5;

// The cells of the run between the source and the ring: those the cursor
// has passed and not yet put into the ring, the last refill's window, and
// the cells ahead. Positions are stage indexes.
struct CopyStage {
  static constexpr int32_t kCells = 2048;
  Cell cells[kCells];
  int32_t at = 0;          // the cursor
  int32_t end = 0;         // the window's end: one past the last cell read
  int32_t windowFrom = -1; // where the last refill's window starts; -1: no refill yet
  int32_t passed = 0;      // the cells before this are in the ring
  int32_t consumed = 0;    // the source's read position: the bytes up to the window's end
  int64_t read = 0;        // cells read from the source
  // While the source's bytes give one cell each (no byte text mode drops,
  // not UTF-8 mode), the cells after the window's end are read ahead, up
  // to readAhead, and each refill only counts them.
  bool ahead = true;
  int32_t readAhead = 0;
};

// How many positions the run may take: each counts one unit of work, and
// the count must stay above 0 (the match loop calls the progress callback
// there); each cell past the ring's room makes the ring's oldest leave,
// and the area must keep room for one more byte (the loop passes on the
// byte that fills it).
int64_t copyRunAllowance(const EngineState &s) {
  const int64_t areaRoom = std::max(s.outputCapacity - s.outputCount - 1, 0);
  return std::min<int64_t>(s.progressCountdown - 1, backBufferRoom(s) + areaRoom);
}

// Puts the staged cells the cursor has passed into the ring, the ring's
// oldest going to the output area as it fills, as a push of each would.
void passStagedCells(EngineState &s, CopyStage &stage) {
  const int32_t n = stage.at - stage.passed;
  passOldestCellsToArea(s, std::max(n - backBufferRoom(s), 0));
  appendCellsToRing(s, stage.cells + stage.passed, n);
  stage.passed = stage.at;
}

// Makes room at the stage's end: the passed cells go into the ring, and
// the cells still needed (the last window's, or those from the cursor)
// move to the stage's start.
void compactStage(EngineState &s, CopyStage &stage) {
  passStagedCells(s, stage);
  const int32_t keep = stage.windowFrom >= 0 ? stage.windowFrom : stage.at;
  std::memmove(stage.cells, stage.cells + keep,
               sizeof(Cell) * static_cast<size_t>(stage.readAhead - keep));
  stage.readAhead -= keep;
  stage.end -= keep;
  stage.at -= keep;
  stage.passed -= keep;
  if (stage.windowFrom >= 0)
    stage.windowFrom -= keep;
}

// Reads the source's bytes after those read ahead into cells, as many as
// the stage holds; where text mode drops one of them, reading ahead stops
// for the rest of the run and each refill reads its own cells.
void readSourceAhead(const EngineState &s, CopyStage &stage) {
  const int32_t from = stage.consumed + (stage.readAhead - stage.end);
  const int32_t n = std::min(CopyStage::kCells - stage.readAhead, s.inputLength - from);
  if (n <= 0)
    return;
  if (takeSourceBytesAsCells(s, from, n, stage.cells + stage.readAhead)) {
    stage.readAhead += n;
    return;
  }
  stage.ahead = false;
  stage.readAhead = stage.end;
}

// The refill the match loop makes at the cursor, when the source holds
// all of it: the window starts at the cursor and is filled to its limit.
// False, with nothing read, when the source runs out first: the loop's
// own refill then asks for more input.
bool refillStage(EngineState &s, CopyStage &stage) {
  const int32_t room = kWindowFreshCells - (stage.end - stage.at);
  if (stage.end + room + kMostCharacterCompletion > CopyStage::kCells)
    compactStage(s, stage);
  if (stage.ahead && stage.readAhead - stage.end < room)
    readSourceAhead(s, stage);
  if (stage.ahead) {
    // Each byte one cell: the refill reads `room` bytes, if the source
    // holds them.
    if (stage.readAhead - stage.end < room)
      return false;
    stage.consumed += room;
    stage.read += room;
    stage.end += room;
    stage.windowFrom = stage.at;
    return true;
  }
  int32_t consumed = stage.consumed;
  const int32_t filled = takeSourceCells(s, consumed, stage.cells + stage.end, room);
  if (filled < room)
    return false;
  stage.consumed = consumed;
  stage.read += filled;
  stage.end += filled;
  stage.readAhead = stage.end;
  stage.windowFrom = stage.at;
  return true;
}

// Leaves the state as the match loop leaves it after the positions the
// stage's cursor has passed: the cells in the ring, the window of the
// last refill, the source read as far as the refills read it, the count
// of work, and the cell last looked at.
void keepCopyProgress(EngineState &s, CopyStage &stage, int64_t taken, Cell last) {
  passStagedCells(s, stage);
  if (stage.windowFrom >= 0) {
    const int32_t cells = stage.end - stage.windowFrom;
    std::memcpy(s.inputWindow.data() + kWindowStart, stage.cells + stage.windowFrom,
                sizeof(Cell) * static_cast<size_t>(cells));
    s.inputCursor = kWindowStart + stage.at - stage.windowFrom;
    s.inputEnd = kWindowStart + cells;
  } else {
    s.inputCursor += stage.at;
  }
  s.inputConsumed = stage.consumed;
  s.cellsRead += stage.read;
  s.progressCountdown -= static_cast<int32_t>(taken);
  s.match.cell = last;
  s.match.foldedCell = s.caseless ? toLower(last) : last;
  if (s.caseless)
    s.capitaliseNext = isUpper(last);
}

// Takes the positions from the cursor through the stage, up to the first
// one at which the match loop would do more than pass its cell on: a
// refill that needs more input than the source holds (`atRefill` is then
// set), the end of the input, the progress callback, the byte that fills
// the output area. Returns whether it took any.
bool takeStagedPositions(EngineState &s, bool &atRefill) {
  CopyStage stage;
  const int32_t ahead = s.inputEnd - s.inputCursor;
  std::memcpy(stage.cells, s.inputWindow.data() + s.inputCursor,
              sizeof(Cell) * static_cast<size_t>(ahead));
  stage.end = ahead;
  stage.readAhead = ahead;
  stage.ahead = !s.utf8;
  stage.consumed = s.inputConsumed;
  const int64_t allowed = copyRunAllowance(s);
  int64_t left = allowed;
  Cell last = 0;
  for (;;) {
    // The loop refills before the first position with fewer than
    // windowMinimum cells ahead, and after the input has ended never.
    const int32_t stop = s.endOfInput ? stage.end : stage.end - s.windowMinimum + 1;
    if (stage.at < stop) {
      const int32_t n = static_cast<int32_t>(std::min<int64_t>(stop - stage.at, left));
      stage.at += n;
      left -= n;
      if (n > 0)
        last = stage.cells[stage.at - 1];
    }
    if (stage.at < stop || left == 0 || s.endOfInput)
      break;
    if (!refillStage(s, stage)) {
      atRefill = true;
      break;
    }
  }
  if (left == allowed)
    return false;
  keepCopyProgress(s, stage, allowed - left, last);
  return true;
}

} // namespace

void setCopyRunsForTesting(bool on) { copyRuns = on; }

// Whether the copy run can take the positions from the cursor: the one
// active group has no changes, nothing is stored, each byte is a cell of
// its own and the window is as refills leave it.
bool copyRunPossible(const EngineState &s) {
  if (!copyRuns || !fastRunPossible(s) || !s.candidates.changeless(s.activeGroups[0]))
    return false;
  const int32_t ahead = s.inputEnd - s.inputCursor;
  return s.activeStore == 0 && !s.hasPushedBackByte && s.windowMinimum <= kWindowFreshCells &&
         ahead > 0 && ahead <= kWindowFreshCells;
}

bool runCopiedCells(EngineState &s) {
  if (!copyRunPossible(s))
    return false;
  bool changed = false;
  for (;;) {
    bool atRefill = false;
    changed = takeStagedPositions(s, atRefill) || changed;
    if (!atRefill || !refillAhead(s))
      return changed;
    if (!copyRunPossible(s))
      return true;
    changed = true;
  }
}

} // namespace vel
