// Positions of a plain group taken with the state in locals.
#include "executor/plain_run.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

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
#include "executor/plain_run/narrowed_run.h"
#include "executor/plain_run/plain_loop.h"
#include "executor/plain_run/position_steps.h"
#include "executor/plain_run/replacement_steps.h"
#include "executor/plain_run/staged_output.h"

namespace vel {
namespace {

thread_local bool plainRuns = true;

// Whether the state lets a position be taken without anything the slow
// way does beyond the group trial, the character words it emits and the
// debug callbacks (followMatch()).
bool plainRunPossible(const EngineState &s) {
  return s.activeGroupCount == 1 && !s.doublebyte && s.outputArea && !s.outputFull &&
         !s.needInput && !s.finished && s.resumePoint == kNoPosition && s.firstCharSetValid &&
         !s.auxPending && !s.hasPendingSecondByte && s.pendingMoveCount == 0 && s.doDepth == 0 &&
         !s.matchedTextValid;
}

// Refills the window where the match loop would before its next
// position, when the tick it counts there first cannot call the progress
// callback (which may look at the window). Returns whether anything
// changed; when the refill needs input the loop stops there, with the
// tick of that position counted as the loop counts it.
bool refillAhead(EngineState &s) {
  if (s.progressCountdown <= 1)
    return false;
  const int32_t ahead = s.inputEnd - s.inputCursor;
  fillWindow(s);
  if (s.needInput) {
    --s.progressCountdown;
    return true;
  }
  return s.endOfInput || s.inputEnd - s.inputCursor > ahead;
}

// The match record as the group trial leaves it for the change `won`.
void noteWinner(EngineState &s, int32_t group, const CandidateIndex::Plain &won) {
  const MatchSlot winner{won.rest + 1, won.replacement, false};
  s.match.slots[0] = MatchSlot{};
  s.match.slots[1] = winner;
  s.match.winner = winner;
  s.match.matchedLength = winner.length;
  s.matchGroup = group;
}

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
  if (!plainRuns || !plainRunPossible(s))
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

// The most work one position counts: its tick, every candidate with its
// store tests, every change led by endfile, every word of the replacement
// and the cells of the stores its incr words increment (`longestIncremented`
// cells at most each: while positions are taken no incremented store grows).
int64_t mostChargedPerPosition(const CandidateIndex::PlainLimits &limits,
                               const TestedStores &stores, int32_t longestIncremented) {
  return 1 + int64_t{limits.longestList} * (1 + int64_t{limits.mostStoreTests} * stores.longest) +
         limits.endfileLed + limits.longestReplacement +
         int64_t{limits.mostIncrements} * longestIncremented;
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
}

namespace {

// The loop of a group the plain run can take (plainRunGroup()): by its
// shape (decisions, commands, narrowed lists) and whether debug callbacks
// follow its matches. A narrowed run collects into the ring outside
// caseless mode alone.
FastLoop plainLoopOf(const EngineState &s, const CandidateIndex::Group &group) {
  const bool followed = s.matchCallback || s.lineCallback;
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

// Takes the positions of a group with narrowed lists: most by
// takeNarrowedPositions(), and each it stops at by takePlainPositions().
[[gnu::always_inline]] inline void takeWithNarrowedRuns(EngineState &s, int32_t group,
                                                        const CandidateIndex::Group &groupEntry,
                                                        const TestedStores &stores, int32_t charge,
                                                        StagedOutput &out,
                                                        PlainProgress &progress) {
  for (;;) {
    takeNarrowedPositions(s, group, groupEntry, stores, charge, out, progress);
    const int32_t at = progress.at;
    takePlainPositions<false>(s, group, groupEntry, stores, charge, out, progress,
                              std::min(progress.at + 1, windowStop(s)));
    if (progress.at == at || progress.at >= windowStop(s))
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
      mostChargedPerPosition(entry->plainLimits, stores, increments.longest), INT32_MAX);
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
  case FastLoop::Narrowed:
    if constexpr (!kDecided)
      takeWithNarrowedRuns(s, group, groupEntry, stores, charge, out, progress);
    break;
  case FastLoop::Plain:
    if constexpr (!kDecided)
      takePlainPositions<false>(s, group, groupEntry, stores, charge, out, progress, windowStop(s));
    break;
  case FastLoop::None:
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
  const CandidateIndex::Group *entry = plainRunGroup(s);
  return entry ? plainLoopOf(s, *entry) : FastLoop::None;
}

} // namespace vel
