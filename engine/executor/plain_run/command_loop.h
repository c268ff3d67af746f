// The command loop: positions of a group whose replacements have incr or
// store words, in blocks, handing a position to the slow way where a store
// must grow. A part of the plain run (executor/plain_run.cpp), the
// one file that includes it.
#pragma once

#ifndef VELORA_PLAIN_RUN_PARTS
#error "a part of executor/plain_run.cpp, included by it alone"
#endif

#include "executor/plain_run/first_cell_run.h"
#include "executor/plain_run/follow_steps.h"
#include "executor/plain_run/position_steps.h"
#include "executor/plain_run/replacement_steps.h"

namespace vel {
namespace {

// takePlainPositions() for groups whose replacements have incr or store
// words: a replacement whose incr would grow its store hands its position
// to the slow way, and after a store word the room of the store collected
// into bounds the positions again. The two stay separate loops: one loop
// for both is laid out worse for the groups without commands.
template <bool kFollowed>
[[gnu::noinline]] void
takeCommandPositions(EngineState &s, int32_t group, const CandidateIndex::Group &groupEntry,
                     const TestedStores &stores, Increments &increments, int32_t charge,
                     StagedOutput &out, PlainProgress &progress) {
  if constexpr (!kFollowed) {
    // Most positions of a count's run need none of the steps below.
    if (firstCellPositionsPossible(s, groupEntry, progress) &&
        (!takeFirstCellPositions(s, groupEntry, stores, increments, charge, out, progress) ||
         progress.at >= windowStop(s)))
      return;
  }
  const PlainLoop loop = plainLoop(s, group, groupEntry, stores, charge, kFollowed, windowStop(s));
  const CandidateIndex::PlainLimits &limits = groupEntry.plainLimits;
  [[maybe_unused]] const CollectedOutputOf<kFollowed> held(s, out);
  PlainProgress p = progress;
  bool counted = false; // the next position would count too much
  while (p.at < loop.stop && !counted) {
    bool exact = false;
    int32_t steps = blockSteps(loop, out, p, exact);
    if (steps == 0)
      break;
    while (steps > 0 && p.at < loop.stop) {
      // What the position starts from, for handing it to the slow way
      // (in an exact block, the block's only position).
      const PlainProgress start = p;
      if (takeUnmatched(loop, out, p, steps))
        continue;
      --steps;
      const Trial trial = tryPosition<true>(loop, out, p);
      int32_t work = trial.won ? trial.won->replacementLength : 0;
      // With every incremented store able to take its incr in place, as
      // they mostly are, only the exact count needs the work.
      if (trial.won && trial.won->dups && (increments.unready > 0 || exact)) {
        const int32_t incremented = incrementWork(increments, loop.code + trial.won->replacement,
                                                  trial.won->replacementLength);
        if (incremented < 0) { // a store must grow: the slow way's position
          p = start;
          counted = true;
          break;
        }
        work += incremented;
      }
      if (exact && p.countdown - work < 1) {
        p = start;
        counted = true;
        break;
      }
      if (!trial.won) {
        ++p.at;
        out.add(p.cell);
        continue;
      }
      const CandidateIndex::Plain &won = *trial.won;
      p.lastWon = &won;
      const int32_t matchedFrom = p.at;
      p.at += trial.rest + 1;
      const int32_t storing = out.storing();
      bool emitted = false;
      if constexpr (kFollowed)
        emitted = followTaken(s, loop, out, increments, p, won, matchedFrom);
      const CodeWord *words = loop.code + won.replacement;
      if (emitted) {
      } else if (won.dups) {
        runWords(s, out, increments, words, won.replacementLength, loop.window + matchedFrom,
                 won.rest + 1, p.capitalise, p.countdown);
      } else {
        p.countdown -= won.replacementLength; // each replacement word
        emitCharacters(out, words, won.replacementLength, p.capitalise);
      }
      if (out.storing() == storing)
        continue;
      // Another store is collected into: its room bounds the positions
      // from here, and it must take them as the first did.
      if (!s.firstCharSetValid || !storeTakesPlainOutput(s, limits.testedStores) ||
          limits.incremented.holds(static_cast<int16_t>(s.activeStore)))
        counted = true;
      break;
    }
  }
  progress = p;
}

} // namespace
} // namespace vel
