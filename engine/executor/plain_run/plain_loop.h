// The plain loop: positions of a group without commands, in blocks, with
// the decided run and the debug callbacks where the group and the run
// have them. A part of the plain run (executor/plain_run.cpp), the
// one file that includes it.
#pragma once

#ifndef VELORA_PLAIN_RUN_PARTS
#error "a part of executor/plain_run.cpp, included by it alone"
#endif

#include "executor/plain_run/decided_run.h"
#include "executor/plain_run/follow_steps.h"
#include "executor/plain_run/position_steps.h"
#include "executor/plain_run/replacement_steps.h"

namespace vel {
namespace {

// Takes the positions of the plain group `groupEntry` (group number
// `group`) from the progress until the window, the progress count or the
// output room stops it, each counting at most `charge`. The progress is
// held in locals while it goes. `kFollowed`: a debug callback is set.
// `kDecided`: the group has decisions. Without either, positions start
// before `stop` (at most windowStop()).
template <bool kFollowed, bool kDecided = false>
[[gnu::always_inline]] inline void
takePlainPositions(EngineState &s, int32_t group, const CandidateIndex::Group &groupEntry,
                   const TestedStores &stores, int32_t charge, StagedOutput &out,
                   PlainProgress &progress, int32_t stop) {
  const PlainLoop loop = plainLoop(s, group, groupEntry, stores, charge, kFollowed,
                                   kFollowed || kDecided ? windowStop(s) : stop);
  [[maybe_unused]] const LoopDecisionsOf<kDecided> decisions =
      loopDecisions<kDecided>(s, groupEntry);
  // Whether the output goes to the ring, which takes four packed cells,
  // and whether positions can be taken by takeDecidedRun().
  [[maybe_unused]] const bool wide = out.storing() == 0;
  [[maybe_unused]] const bool runs = wide && !loop.caseless;
  Increments noIncrements; // a plain group increments no store
  [[maybe_unused]] const CollectedOutputOf<kFollowed> held(s, out);
  PlainProgress p = progress;
  bool counted = false; // the next position would count too much
  while (p.at < loop.stop && !counted) {
    bool exact = false;
    int32_t steps = blockSteps(loop, out, p, exact);
    if (steps == 0)
      break;
    PlainProgress before{};
    if (exact)
      before = p;
    if constexpr (kDecided) {
      if (runs && !exact && !p.capitalise)
        takeDecidedRun<kFollowed>(s, loop, decisions, out, p, steps);
    }
    while (steps > 0 && p.at < loop.stop) {
      if (takeUnmatched(loop, out, p, steps))
        continue;
      --steps;
      Trial trial;
      [[maybe_unused]] int32_t entry = -1;
      if constexpr (kDecided)
        trial = tryDecided(loop, decisions, out, p, entry);
      else
        trial = tryPosition<false>(loop, out, p);
      if (exact && p.countdown - (trial.won ? trial.won->replacementLength : 0) < 1) {
        p = before;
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
      if constexpr (kFollowed) {
        if (followTaken(s, loop, out, noIncrements, p, won, matchedFrom))
          continue;
      }
      if constexpr (kDecided) {
        if (entry >= 0 && wide && !p.capitalise) {
          const CandidateIndex::PlainCells &cells = decisions.cellsAt(entry);
          if (cells.count >= 0) {
            p.countdown -= cells.count; // each replacement word
            out.addPacked(cells.cells, cells.count);
            continue;
          }
        }
      }
      p.countdown -= won.replacementLength; // each replacement word
      const CodeWord *words = loop.code + won.replacement;
      if (won.dups)
        emitWithDups(out, words, won.replacementLength, loop.window + matchedFrom, won.rest + 1,
                     p.capitalise);
      else
        emitCharacters(out, words, won.replacementLength, p.capitalise);
    }
  }
  progress = p;
}

// takePlainPositions() with a debug callback set, out of line: the loops
// without it are laid out better alone.
template <bool kDecided>
[[gnu::noinline]] void takeFollowedPositions(EngineState &s, int32_t group,
                                             const CandidateIndex::Group &groupEntry,
                                             const TestedStores &stores, int32_t charge,
                                             StagedOutput &out, PlainProgress &progress) {
  takePlainPositions<true, kDecided>(s, group, groupEntry, stores, charge, out, progress, 0);
}

} // namespace
} // namespace vel
