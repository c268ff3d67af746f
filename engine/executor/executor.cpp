// The processing step and the match loop.
#include "executor/executor.h"

#include <algorithm>
#include <cstring>

#include "base/engine_abort.h"
#include "executor/copy_run.h"
#include "executor/fast_run_steps.h"
#include "executor/groups.h"
#include "executor/host_stop.h"
#include "executor/input.h"
#include "executor/interpreter.h"
#include "executor/matcher.h"
#include "executor/output.h"
#include "executor/plain_run.h"
#include "executor/progress.h"
#include "executor/stores.h"
#include "executor/tested_run.h"
#include "executor/unmatched_cells.h"
#include "instructions/code_reader.h"
#include "table/report.h"
#include "table/run_state.h"

namespace vel {
namespace {

thread_local bool unmatchedRuns = true;

// Tries the active groups in order; true when one yields a winner.
bool findWinner(EngineState &s) {
  for (int32_t i = 0; i < s.activeGroupCount; ++i)
    if (tryGroup(s, s.activeGroups[static_cast<size_t>(i)]) >= 0)
      return true;
  return false;
}

// A run can loop for ever without getting further in the input: a match
// of length zero leaves the cursor where it was, and replacements that
// move back over what they or others wrote (back, or a ping-pong of two
// changes) make the same input match again and again. A million matches
// in a row that do not get past the furthest input position reached end
// the run; a table that ends by itself never makes them. The fast runs'
// matches consume cells and never move back, so such a loop always holds
// matches of this loop, which count here.
constexpr int32_t kMostMatchesWithoutProgress = 1000000;

// Where the cursor stands in the whole input.
int64_t inputPosition(const EngineState &s) { return s.cellsRead - (s.inputEnd - s.inputCursor); }

// Starts the row of matches without progress again: the run has got as
// far as `position`.
void noteProgress(EngineState &s, int64_t position) {
  s.furthestMatched = position;
  s.matchesWithoutProgress = 0;
  s.onlyZeroLengthMatches = true;
}

void guardAgainstRunaway(EngineState &s, const MatchSlot &winner) {
  const int64_t end = inputPosition(s);
  // Unmatched cells and moves since the last match count as progress too.
  if (end - winner.length > s.furthestMatched)
    noteProgress(s, end - winner.length);
  if (end > s.furthestMatched) {
    noteProgress(s, end);
    return;
  }
  s.onlyZeroLengthMatches = s.onlyZeroLengthMatches && winner.length == 0;
  if (++s.matchesWithoutProgress < kMostMatchesWithoutProgress)
    return;
  const int32_t line = lineOfPosition(s.lineTable, winner.replacement);
  report(s.onlyZeroLengthMatches ? Message::RunawayMatch : Message::RunawayLoop, line);
  abortRun(1);
}

void runWinner(EngineState &s) {
  s.doDepth = 0;
  s.matchedTextValid = false;
  const MatchSlot winner = s.match.winner;
  guardAgainstRunaway(s, winner);
  s.match.matchedLength = winner.length;
  if (s.matchCallback) {
    s.currentLine = lineOfPosition(s.lineTable, winner.replacement);
    // Stopped here, the replacement runs first in the next call.
    if (s.matchCallback(activeHandle(), s.currentLine) == 0)
      stopForHost(s, winner.replacement);
  }
  s.resumePoint = executeReplacement(s, winner.length, winner.replacement, false);
}

// Looks at the cell at the cursor: folds it in caseless mode and tells
// whether any change of the active groups can begin with it.
bool cellCanBeginMatch(EngineState &s) {
  Cell c = s.inputWindow[static_cast<size_t>(s.inputCursor)];
  s.match.cell = c;
  if (s.caseless) {
    s.capitaliseNext = isUpper(c);
    c = toLower(c);
  }
  s.match.foldedCell = c;
  // While a store the set depends on is being stored into, it is not
  // rebuilt and every position tries all groups.
  if (!s.firstCharSetValid && !s.firstCharStores[static_cast<size_t>(s.activeStore)])
    buildFirstCharSet(s);
  return !s.firstCharSetValid || s.firstCharSet[c & 0xFF];
}

// The end of a run of unmatched cells from the cursor: positions from
// which the match loop would refill the window, and those after the last
// one that keeps the progress count above 0, are left to the loop.
int32_t unmatchedRunLimit(const EngineState &s) {
  return std::min(windowStop(s), s.inputCursor + std::max(s.progressCountdown - 1, 0));
}

// What the positions of a run of `taken` unmatched cells ending before
// `at` leave behind: the count of work, the cell last looked at, the cursor.
void finishUnmatchedRun(EngineState &s, int32_t at, int32_t taken) {
  if (taken > 0) {
    const Cell last = s.inputWindow[static_cast<size_t>(at - 1)];
    s.progressCountdown -= taken;
    s.match.cell = last;
    s.match.foldedCell = s.caseless ? toLower(last) : last;
    if (s.caseless)
      s.capitaliseNext = isUpper(last);
  }
  s.inputCursor = at;
}

bool unmatchedRunPossible(const EngineState &s) {
  return !s.needInput && !s.outputFull && s.resumePoint == kNoPosition && !s.finished &&
         s.firstCharSetValid;
}

// A run of unmatched cells into the store being stored into, while it has
// room and the first-character set does not depend on it, with the state
// kept in locals. The cell that needs more room is left to the loop.
bool passUnmatchedCellsToStore(EngineState &s) {
  if (s.activeStore == 0 || !unmatchedRunPossible(s))
    return false;
  StoreRoom room(s, s.activeStore);
  if (!room.open())
    return false;
  const Cell *window = s.inputWindow.data();
  const int32_t from = s.inputCursor;
  const int32_t stop = std::min(unmatchedRunLimit(s), from + room.left());
  const int32_t at = endOfUnmatchedCells(window, from, stop, s.firstCharSet.data(), s.caseless);
  std::copy(window + from, window + at, room.next());
  room.advance(at - from);
  room.commit(s);
  finishUnmatchedRun(s, at, at - from);
  return true;
}

// Whether the first-character set lets no cell through (the active groups
// have no change that can begin at a cell, as in a table without changes).
bool noCellStartsAChange(const bool *starts) {
  static constexpr bool kNoStarts[256] = {};
  return std::memcmp(starts, kNoStarts, sizeof kNoStarts) == 0;
}

// endOfUnmatchedCells() for a long run: a set that lets no cell through
// ends it at `stop` without looking.
int32_t endOfUnmatchedRun(const Cell *window, int32_t at, int32_t stop, const bool *starts,
                          bool caseless) {
  if (noCellStartsAChange(starts))
    return stop;
  return endOfUnmatchedCells(window, at, stop, starts, caseless);
}

// The longest start of a run of `run` cells that can move into the back
// buffer as a block: every cell it makes the ring give up goes into the
// output area without filling it (the byte that fills it is passed on
// alone), and the ring gives up only cells it held before the run.
int32_t unmatchedBlockLength(const EngineState &s, int32_t run) {
  const int32_t areaRoom = s.outputCapacity - s.outputCount - 1;
  const int32_t block = std::min(run, backBufferRoom(s) + std::max(areaRoom, 0));
  return std::min(block, kBackBufferCells - 1);
}

// Unmatched cells one at a time into the back buffer and on to an output
// area with room, with the ring and area positions kept in locals: each
// byte written to the area could otherwise be taken as changing any part
// of the state. load() and save() move them between the state and here.
class UnmatchedCellSteps {
public:
  explicit UnmatchedCellSteps(EngineState &s)
      : s_(s), window_(s.inputWindow.data()), starts_(s.firstCharSet.data()), area_(s.outputArea),
        caseless_(s.caseless), binary_(s.binary), capacity_(s.outputCapacity) {
    load();
  }
  void load() {
    ring_ = s_.backBuffer.cursor();
    count_ = s_.outputCount;
  }
  void save() {
    s_.backBuffer.commit(ring_);
    s_.outputCount = count_;
  }

  // Passes on the cells from `at` up to `stop` while no change can begin
  // with them; returns where it stopped. The cell whose oldest ring cell
  // would fill the area is the last: that byte is left in oldest() for
  // passOldestCell(), and areaFilled() is set.
  int32_t steps(int32_t at, int32_t stop) {
    const int32_t end = endOfUnmatchedCells(window_, at, stop, starts_, caseless_);
    while (at < end) {
      const Cell cell = window_[at++];
      if (!ring_.push(cell))
        continue;
      // The ring is full: its oldest cell leaves.
      oldest_ = outputCellOf(ring_.popOldest(), binary_);
      if (count_ + 1 >= capacity_) {
        areaFilled_ = true;
        break;
      }
      area_[count_++] = static_cast<char>(oldest_);
    }
    return at;
  }
  bool areaFilled() const { return areaFilled_; }
  Cell oldest() const { return oldest_; }

private:
  EngineState &s_;
  const Cell *window_;
  const bool *starts_;
  CellRing::Cursor ring_{};
  char *area_;
  const bool caseless_;
  const bool binary_;
  const int32_t capacity_;
  int32_t count_ = 0;
  bool areaFilled_ = false;
  Cell oldest_ = 0;
};

// A run of unmatched cells into the back buffer and on to an output area
// with room. Its first cells go one at a time (most runs are short where
// many cells begin a change); a run that goes on has its end found first,
// and its cells go into the ring as a block after the same number of the
// ring's oldest cells, once it is full, have gone to the area as a block.
// What the area cannot take in one block goes one at a time again.
// Returns false, having done nothing, when the case does not apply; stops
// with the state written back at the first position that needs more.
bool passUnmatchedCellsToArea(EngineState &s) {
  constexpr int32_t kCellsBeforeBlock = 8;
  if (s.activeStore != 0 || s.doublebyte || !s.outputArea || !unmatchedRunPossible(s))
    return false;
  UnmatchedCellSteps cells(s);
  const int32_t from = s.inputCursor;
  const int32_t limit = unmatchedRunLimit(s);
  const int32_t alone = std::min(limit, from + kCellsBeforeBlock);
  int32_t at = cells.steps(from, alone);
  if (at == alone && at < limit && !cells.areaFilled()) {
    cells.save();
    const int32_t stop =
        endOfUnmatchedRun(s.inputWindow.data(), at, limit, s.firstCharSet.data(), s.caseless);
    const int32_t block = unmatchedBlockLength(s, stop - at);
    passOldestCellsToArea(s, std::max(block - backBufferRoom(s), 0));
    appendCellsToRing(s, s.inputWindow.data() + at, block);
    cells.load();
    at = cells.steps(at + block, stop);
  }
  cells.save();
  finishUnmatchedRun(s, at, at - from);
  if (cells.areaFilled())
    passOldestCell(s, cells.oldest());
  return true;
}

// After an input cell was passed on unmatched, passes on the cells after
// it that no change can begin with, as the match loop would one at a time:
// each position is counted as examined, folded, tested against the
// first-character set and emitted. A position at which the loop would do
// anything more (refill the window, call the progress callback, try the
// groups, resume or stop) is left to the loop.
void passUnmatchedCells(EngineState &s) {
  if (!unmatchedRuns)
    return;
  if (passUnmatchedCellsToArea(s) || passUnmatchedCellsToStore(s))
    return;
  for (;;) {
    if (s.needInput || s.outputFull || s.resumePoint != kNoPosition || s.finished)
      return;
    const int32_t at = s.inputCursor;
    if (at >= s.inputEnd || (!s.endOfInput && s.inputEnd - at < s.windowMinimum))
      return;
    if (s.progressCountdown <= 1 || !s.firstCharSetValid)
      return;
    const Cell cell = s.inputWindow[static_cast<size_t>(at)];
    const Cell folded = s.caseless ? toLower(cell) : cell;
    if (s.firstCharSet[folded & 0xFF])
      return;
    --s.progressCountdown;
    s.match.cell = cell;
    s.match.foldedCell = folded;
    if (s.caseless)
      s.capitaliseNext = isUpper(cell);
    s.inputCursor = at + 1;
    emitCell(s, cell);
  }
}

} // namespace

void setUnmatchedRunsForTesting(bool on) { unmatchedRuns = on; }

void matchLoop(EngineState &s) {
  for (;;) {
    if (s.needInput || s.outputFull)
      return;
    if (s.resumePoint != kNoPosition) {
      s.resumePoint = executeReplacement(s, s.match.matchedLength, s.resumePoint, false);
      continue;
    }
    if (s.finished)
      break;
    if (s.candidates.hasTestedGroups() && runTestedChanges(s))
      continue;
    if (s.candidates.hasPlainGroups() && runPlainChanges(s))
      continue;
    if (s.candidates.hasChangelessGroups() && runCopiedCells(s))
      continue;
    progressTick(s, s.match.winner.length >= 0 ? s.match.winner.replacement : kNoPosition);
    fillWindow(s);
    if (s.needInput)
      return;
    const bool cellAhead = s.inputCursor < s.inputEnd;
    if ((!cellAhead || cellCanBeginMatch(s)) && findWinner(s)) {
      runWinner(s);
    } else if (cellAhead) {
      ++s.inputCursor;
      emitCell(s, s.match.cell);
      passUnmatchedCells(s);
    } else if (s.endOfInput) {
      endProcessing(s);
    } else {
      return; // nothing to look at until more input comes
    }
  }
  while (!backBufferEmpty(s) && !s.outputFull)
    flushOldest(s);
}

void runExecutor(EngineState &s) {
  if (s.firstRun)
    resetRunState(s, RunReset::FirstStep);
  else
    passHeldOutput(s);
  if (s.outputFull)
    return;
  if (!s.begun) {
    runBeginSection(s);
    if (!s.begun)
      return;
  }
  matchLoop(s);
}

} // namespace vel
