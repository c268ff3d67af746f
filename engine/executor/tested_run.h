// The fast way through a plain group whose changes test the cells around a
// match (prec, fol, wd), as context tables have them: a loop of its own,
// with the output cell before the position in a local and the candidates
// taken from the index's direct tables. Entry point: runTestedChanges(),
// called by the match loop before runPlainChanges().
#pragma once

#include "table/engine_state.h"

namespace vel {

// Takes positions from the cursor as runPlainChanges() would, for a group
// it finds tested (CandidateIndex::hasTestedGroups()) while no store is
// being stored into, outside caseless mode, with no capital pending and
// without debug callbacks. Returns whether it took any position (or
// refilled the window); false, with nothing done, where it cannot start,
// and then runPlainChanges() may take the positions.
bool runTestedChanges(EngineState &s);

// Whether runTestedChanges() can start at the cursor: its group is
// tested and the state allows it.
bool testedRunPossible(const EngineState &s);

// Turns the loop off (on by default) on this thread, for the tests that
// compare the fast ways with the slow way (setPlainRunsForTesting()).
void setTestedRunsForTesting(bool on);

} // namespace vel
