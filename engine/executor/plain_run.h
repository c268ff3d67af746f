// The match loop's fast way through a group of plain changes (character
// words and one-cell tests on the search side; changes led by endfile
// beside them), the shape of most transliteration, substitution and
// counting tables. Entry point: runPlainChanges(), called by the match
// loop before it takes a position the slow way.
#pragma once

#include <cstdint>

#include "table/engine_state.h"

namespace vel {

// The loops the fast way takes positions in, one for each shape of group
// (docs/engine.md has the map): the tested loop of tested_run.cpp, and
// those of plain_run.cpp, with the debug callbacks (Followed) or without,
// and the copy run of copy_run.cpp.
enum class FastLoop : uint8_t {
  None,             // the slow way takes the next position
  Tested,           // tests around the match, no store, no callbacks
  Plain,            // the plain loop
  Mapped,           // one cell to one cell: the map run, each stop taken by the plain loop
  Narrowed,         // narrowed runs, each stop taken by the plain loop
  Decided,          // the decided run inside the plain loop
  Commands,         // incr and store words: the first-cell run, then the command loop
  PlainFollowed,    // the plain loop with the callbacks
  DecidedFollowed,  // the decided run and the plain loop with the callbacks
  CommandsFollowed, // the command loop with the callbacks
  Copied,           // no changes: the copy run, input to output in blocks
};

// The loop the fast way would take the positions from the cursor in, as
// the match loop calls it now: for the tests that see its choice.
FastLoop fastLoopNow(EngineState &s);

// Takes positions from the cursor as the match loop would (the group
// trial, the replacement, or passing the cell on), with the state in
// locals, while the one active group is plain and nothing at a position
// can need more than such a group does: room in the output area (or in
// the room of the store being stored into) for the longest replacement,
// the progress count far from its end, the window holding what a match
// can see. The counts of work are those of the slow way, and so are the
// debug callbacks, each made with the state written back as the slow way
// has it there, so that one returning 0 stops the run where the slow way
// stops it. Returns whether it took any position; the position it stops
// at is left untouched.
bool runPlainChanges(EngineState &s);

// Passes the output a followed run of `s` on this thread holds in its
// locals into the back buffer, the output area or the store stored into,
// where the slow way has it: for a query inside a debug callback.
void settleCollectedOutput(EngineState &s);

// Turns the fast way off (on by default) on this thread, and with it the
// slow way's narrowed candidate lists and the copy run, so that tests can compare both with
// the slow way's walk.
void setPlainRunsForTesting(bool on);

} // namespace vel
