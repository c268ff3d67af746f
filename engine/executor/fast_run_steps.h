// The steps a run of positions on a fast way (executor/plain_run.cpp,
// executor/tested_run.cpp) takes once, at its start or its end: whether
// the state lets it start, the most work one position can count, where
// the window must be refilled, refilling it ahead, and writing the last
// winner's match record back. The match loop's runs of unmatched cells
// stop where the window must be refilled too.
#pragma once

#include <cstdint>

#include "table/engine_state.h"

namespace vel {

// The position beyond which the match loop refills the window first.
inline int32_t windowStop(const EngineState &s) {
  return s.endOfInput ? s.inputEnd : s.inputEnd - s.windowMinimum + 1;
}

// Whether the state lets a position be taken without anything the slow
// way does beyond the group trial, the replacement words a plain group
// has and the debug callbacks.
bool fastRunPossible(const EngineState &s);

// The most work one position of a plain group counts: its tick, every
// candidate with its store tests (`longestTested` cells at most each),
// every change led by endfile, every word of the replacement and the
// cells of the stores its incr words increment (`longestIncremented`
// cells at most each: while positions are taken no incremented store
// grows).
int64_t mostChargedPerPosition(const PlainLimits &limits, int32_t longestTested,
                               int32_t longestIncremented);

// Refills the window where the match loop would before its next
// position, when the tick it counts there first cannot call the progress
// callback (which may look at the window). Returns whether anything
// changed; when the refill needs input the loop stops there, with the
// tick of that position counted as the loop counts it.
bool refillAhead(EngineState &s);

// The match record as the group trial of `group` leaves it for the
// change `won`.
void noteWinner(EngineState &s, int32_t group, const CandidateIndex::Plain &won);

} // namespace vel
