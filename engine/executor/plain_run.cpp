// Positions of a plain group taken with the state in locals. Each loop
// below must give exactly what the general walk gives (docs/engine.md has
// the map and the glossary); where it cannot be sure of that at a
// position, it stops there and the slow way takes it.
//
// plainLoopOf() chooses one loop per run by the group's shape:
// - plain loop (plain_loop.h), a group without commands: the group trial
//   and the character and dup words; stops at an exact block whose
//   position would count too much, the output room, the window stop.
// - map run (map_run.h), a group whose changes each search one cell, test
//   nothing and write one cell: the input mapped straight into the output
//   sixteen cells a step; the plain loop takes each position it stops at
//   (a cell of 256 or above, an exact block).
// - decided run (decided_run.h), a group with decision tables, inside the
//   plain loop while the output goes to the ring: positions the first
//   four cells settle; stops at an undecided one or an unpacked winner.
// - narrowed run (narrowed_run.h), a group with narrowed lists: positions
//   whose narrowed list has no hit or a first hit that decides; the plain
//   loop takes each other position, then the run goes on.
// - command loop (command_loop.h), a group with incr or store words: incr
//   in place, store words switching the collected store; stops where a
//   store must grow. Without callbacks it starts with the first-cell run
//   (first_cell_run.h): stretches sixteen cells a step, each first cell
//   by a plan made for the first-character set.
// - followed loops (follow_steps.h): the same loops with a debug callback
//   set, the state written back before each callback.
// The steps they share are in the other parts; the once-per-run steps,
// shared with the tested loop, in executor/fast_run_steps.h.
#include "executor/plain_run.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "executor/copy_run.h"
#include "executor/fast_run_steps.h"
#include "executor/host_stop.h"
#include "executor/input.h"
#include "executor/matcher.h"
#include "executor/output.h"
#include "executor/stores.h"
#include "executor/tested_run.h"
#include "executor/unmatched_cells.h"
#include "executor/wide_cells.h"
#include "instructions/code_reader.h"
#include "table/packed_cells.h"

#define VELORA_PLAIN_RUN_PARTS
#include "executor/plain_run/candidate_trial.h"
#include "executor/plain_run/command_loop.h"
#include "executor/plain_run/decided_run.h"
#include "executor/plain_run/first_cell_run.h"
#include "executor/plain_run/follow_steps.h"
#include "executor/plain_run/map_run.h"
#include "executor/plain_run/narrowed_run.h"
#include "executor/plain_run/plain_loop.h"
#include "executor/plain_run/position_steps.h"
#include "executor/plain_run/replacement_steps.h"
#include "executor/plain_run/staged_output.h"

namespace vel {
namespace {

thread_local bool plainRuns = true;

// Whether the stores a group increments can be written in place while
// its positions are taken: none is the one being stored into (collected
// into) or one the first-character set depends on (writing it would clear
// the set).
bool incrementedStoresFree(const EngineState &s, const CandidateIndex::StoreList &incremented) {
  for (const int16_t store : incremented)
    if (store == s.activeStore || s.firstCharStores[static_cast<size_t>(store)])
      return false;
  return true;
}

// The group whose positions a plain run can take, or null when the slow
// way must take the next one.
const CandidateIndex::Group *plainRunGroup(EngineState &s) {
  if (!plainRuns || !fastRunPossible(s))
    return nullptr;
  const CandidateIndex::Group *entry = s.candidates.plainGroup(s.activeGroups[0]);
  if (!entry)
    return nullptr;
  const CandidateIndex::PlainLimits &limits = entry->plainLimits;
  // The tests look at single cells, which UTF-8 mode makes characters.
  if (limits.mostStoreTests > 0 && s.utf8)
    return nullptr;
  if (s.activeStore != 0 && !storeTakesPlainOutput(s, limits.testedStores))
    return nullptr;
  return entry;
}

// Puts the progress of a plain run that took positions back into the state.
void keepProgress(EngineState &s, StagedOutput &out, const PlainProgress &p, int32_t group) {
  s.inputCursor = p.at;
  out.store(s);
  s.progressCountdown = p.countdown;
  s.capitaliseNext = p.capitalise;
  s.match.cell = p.cell;
  s.match.foldedCell = p.folded;
  if (p.lastWon)
    noteWinner(s, group, *p.lastWon);
}

} // namespace

void settleCollectedOutput(EngineState &s) { CollectedOutputScope::settle(s); }

void setPlainRunsForTesting(bool on) {
  plainRuns = on;
  setTestedRunsForTesting(on);
  setNarrowedTrialsForTesting(on);
  setCopyRunsForTesting(on);
}

namespace {

// The loop of a group the plain run can take (plainRunGroup()): by its
// shape (decisions, commands, narrowed lists) and whether debug callbacks
// follow its matches. A map run and a narrowed run collect into the ring
// outside caseless mode alone.
FastLoop plainLoopOf(const EngineState &s, const CandidateIndex::Group &group) {
  const bool followed = s.matchCallback || s.lineCallback;
  if (group.cellMap >= 0 && !followed && s.activeStore == 0 && !s.caseless)
    return FastLoop::Mapped;
  if (group.decisions >= 0)
    return followed ? FastLoop::DecidedFollowed : FastLoop::Decided;
  if (group.plainLimits.commands)
    return followed ? FastLoop::CommandsFollowed : FastLoop::Commands;
  if (followed)
    return FastLoop::PlainFollowed;
  if (group.narrowRuns && group.direct >= 0 && s.activeStore == 0 && !s.caseless)
    return FastLoop::Narrowed;
  return FastLoop::Plain;
}

// Takes the positions of a plain group without commands or callbacks;
// with `narrowed` lists (FastLoop::Narrowed) most by
// takeNarrowedPositions(), with a cell map (`mapped`, FastLoop::Mapped)
// most by takeMappedRun(), and each they stop at here. One call of
// takePlainPositions() for all: two would lay the loops out worse.
[[gnu::always_inline]] inline void
takeUnfollowedPositions(EngineState &s, int32_t group, const CandidateIndex::Group &groupEntry,
                        const TestedStores &stores, int32_t charge, StagedOutput &out,
                        PlainProgress &progress, bool narrowed, bool mapped) {
  int32_t stop = windowStop(s);
  for (;;) {
    if (narrowed)
      takeNarrowedPositions(s, group, groupEntry, stores, charge, out, progress);
    else if (mapped)
      takeMappedRun(s, group, groupEntry, stores, charge, out, progress);
    if (narrowed || mapped) {
      if (progress.at >= windowStop(s))
        break;
      stop = std::min(progress.at + 1, windowStop(s));
    }
    const int32_t at = progress.at;
    takePlainPositions<false>(s, group, groupEntry, stores, charge, out, progress, stop);
    if (!(narrowed || mapped) || progress.at == at || progress.at >= windowStop(s))
      break;
  }
}

// Takes the positions of the plain group `entry` in the loop `loop` of
// plainLoopOf(). `kDecided`: the loop is one of a group with decisions;
// two functions, so that each loop is laid out on its own.
template <bool kDecided>
[[gnu::noinline]] bool runPlainGroup(EngineState &s, const CandidateIndex::Group *entry,
                                     FastLoop loop) {
  const int32_t group = s.activeGroups[0];
  TestedStores stores;
  if (!stores.make(s, entry->plainLimits.testedStores))
    return false;
  if (!incrementedStoresFree(s, entry->plainLimits.incremented))
    return false;
  Increments increments;
  increments.make(s, entry->plainLimits.incremented);
  // One position counts at most this much work and emits at most
  // mostEmitted cells.
  const int64_t mostCharged = std::min<int64_t>(
      mostChargedPerPosition(entry->plainLimits, stores.longest, increments.longest), INT32_MAX);
  if (s.progressCountdown <= 1)
    return false;
  const CandidateIndex::Group groupEntry = *entry;
  StagedOutput out(s);
  const int32_t from = s.inputCursor;
  PlainProgress progress{from, s.progressCountdown, s.capitaliseNext, s.match.cell,
                         s.match.foldedCell};
  const int32_t charge = static_cast<int32_t>(mostCharged);
  switch (loop) {
  case FastLoop::DecidedFollowed:
    if constexpr (kDecided)
      takeFollowedPositions<true>(s, group, groupEntry, stores, charge, out, progress);
    break;
  case FastLoop::Decided:
    if constexpr (kDecided)
      takePlainPositions<false, true>(s, group, groupEntry, stores, charge, out, progress, 0);
    break;
  case FastLoop::CommandsFollowed:
    if constexpr (!kDecided)
      takeCommandPositions<true>(s, group, groupEntry, stores, increments, charge, out, progress);
    break;
  case FastLoop::Commands:
    if constexpr (!kDecided)
      takeCommandPositions<false>(s, group, groupEntry, stores, increments, charge, out, progress);
    break;
  case FastLoop::PlainFollowed:
    if constexpr (!kDecided)
      takeFollowedPositions<false>(s, group, groupEntry, stores, charge, out, progress);
    break;
  case FastLoop::Mapped:
  case FastLoop::Narrowed:
  case FastLoop::Plain:
    if constexpr (!kDecided)
      takeUnfollowedPositions(s, group, groupEntry, stores, charge, out, progress,
                              loop == FastLoop::Narrowed, loop == FastLoop::Mapped);
    break;
  case FastLoop::None:
  case FastLoop::Copied:
  case FastLoop::Tested:
    break;
  }
  out.pass();
  const bool windowLow = progress.at >= windowStop(s) && !s.endOfInput;
  if (progress.at == from)
    return windowLow && refillAhead(s);
  keepProgress(s, out, progress, group);
  if (windowLow)
    refillAhead(s);
  return true;
}

} // namespace

bool runPlainChanges(EngineState &s) {
  const CandidateIndex::Group *entry = plainRunGroup(s);
  if (!entry)
    return false;
  const FastLoop loop = plainLoopOf(s, *entry);
  if (loop == FastLoop::Decided || loop == FastLoop::DecidedFollowed)
    return runPlainGroup<true>(s, entry, loop);
  return runPlainGroup<false>(s, entry, loop);
}

FastLoop fastLoopNow(EngineState &s) {
  if (s.candidates.hasTestedGroups() && testedRunPossible(s))
    return FastLoop::Tested;
  if (const CandidateIndex::Group *entry = plainRunGroup(s))
    return plainLoopOf(s, *entry);
  return copyRunPossible(s) ? FastLoop::Copied : FastLoop::None;
}

} // namespace vel
