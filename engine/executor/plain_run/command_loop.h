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

// The work of the replacement `trial` won with (each word, and each incr
// the cells of its store), or -1 when an incr would need another digit:
// growing a store is left to the slow way. With every incremented store
// able to take its incr in place, as they mostly are, only the exact
// count needs the incr words' work.
[[gnu::always_inline]] inline int32_t
winnerWork(const PlainLoop &loop, const Increments &increments, const Trial &trial, bool exact) {
  if (!trial.won)
    return 0;
  int32_t work = trial.won->replacementLength;
  if (trial.won->dups && (increments.unready > 0 || exact)) {
    const int32_t incremented =
        incrementWork(increments, loop.code + trial.won->replacement, trial.won->replacementLength);
    if (incremented < 0)
      return -1;
    work += incremented;
  }
  return work;
}

// The replacement of `won`, matched from `matchedFrom`, as the
// interpreter runs it, counting each word.
[[gnu::always_inline]] inline void runWinner(EngineState &s, const PlainLoop &loop,
                                             StagedOutput &out, Increments &increments,
                                             PlainProgress &p, const CandidateIndex::Plain &won,
                                             int32_t matchedFrom) {
  const CodeWord *words = loop.code + won.replacement;
  if (won.dups) {
    runWords(s, out, increments, words, won.replacementLength, loop.window + matchedFrom,
             won.rest + 1, p.capitalise, p.countdown);
  } else {
    p.countdown -= won.replacementLength; // each replacement word
    emitCharacters(out, words, won.replacementLength, p.capitalise);
  }
}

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
      const int32_t work = winnerWork(loop, increments, trial, exact);
      // A store must grow, or the position would count too much: the slow
      // way's position.
      if (work < 0 || (exact && p.countdown - work < 1)) {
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
      if (!emitted)
        runWinner(s, loop, out, increments, p, won, matchedFrom);
      if (out.storing() == storing)
        continue;
      // Another store is collected into: its room bounds the positions
      // from here.
      counted = !storeTakesFurtherOutput(s, limits);
      break;
    }
  }
  progress = p;
}

} // namespace
} // namespace vel
