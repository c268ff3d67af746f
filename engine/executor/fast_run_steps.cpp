// The once-per-run steps of the fast ways.
#include "executor/fast_run_steps.h"

#include "executor/input.h"

namespace vel {

bool fastRunPossible(const EngineState &s) {
  return s.activeGroupCount == 1 && !s.doublebyte && s.outputArea && !s.outputFull &&
         !s.needInput && !s.finished && s.resumePoint == kNoPosition && s.firstCharSetValid &&
         !s.auxPending && !s.hasPendingSecondByte && s.pendingMoveCount == 0 && s.doDepth == 0 &&
         !s.matchedTextValid;
}

int64_t mostChargedPerPosition(const PlainLimits &limits, int32_t longestTested,
                               int32_t longestIncremented) {
  // The casts widen each product to 64 bits before it is multiplied. With lists of 3 candidates, 2
  // store tests each and 10 cells tested, the candidates add 3 * (1 + 2 * 10) = 63 to the tick's
  // 1.
  return 1 + int64_t{limits.longestList} * (1 + int64_t{limits.mostStoreTests} * longestTested) +
         limits.endfileLed + limits.longestReplacement +
         int64_t{limits.mostIncrements} * longestIncremented;
}

bool refillAhead(EngineState &s) {
  if (s.progressCountdown <= 1)
    return false;
  const int32_t ahead = s.inputEnd - s.inputCursor;
  fillWindow(s);
  if (s.needInput) {
    // The match loop ticks before it fills the window, and returns on needInput without ticking.
    --s.progressCountdown;
    return true;
  }
  // Cells ahead are compared, not inputEnd, since a refill moves them within the window. The end
  // of input counts even without new cells: windowStop() then reaches inputEnd.
  return s.endOfInput || s.inputEnd - s.inputCursor > ahead;
}

void noteWinner(EngineState &s, int32_t group, const CandidateIndex::Plain &won) {
  // The length is the first cell plus the `rest` after it.
  const MatchSlot winner{won.rest + 1, won.replacement, false};
  s.match.slots[0] = MatchSlot{};
  s.match.slots[1] = winner;
  s.match.winner = winner;
  s.match.matchedLength = winner.length;
  s.matchGroup = group;
}

} // namespace vel
