// The decided run: positions of a group without tests whose first four
// cells (and the next two where needed) settle the trial from the
// decision tables, taken in a loop of their own. A part of the plain run (executor/plain_run.cpp),
// the one file that includes it.
#pragma once

#ifndef VELORA_PLAIN_RUN_PARTS
#error "a part of executor/plain_run.cpp, included by it alone"
#endif

#include <bit>
#include <cstring>
#include <type_traits>

#include "executor/plain_run/follow_steps.h"
#include "executor/plain_run/position_steps.h"
#include "table/packed_cells.h"

namespace vel {
namespace {

// The trial at a position the decisions of its first four cells settle,
// as tryPosition() would make it, with the winner's entry in the index
// (`entry`); false, with nothing counted, where they do not (fewer than
// six cells ahead, no slot, an undecided slot).
[[gnu::always_inline]] inline bool decidedTrial(const PlainLoop &loop,
                                                const CandidateIndex::DecisionView &decisions,
                                                PlainProgress &p, Trial &trial, int32_t &entry) {
  if (loop.end - p.at < 6)
    return false;
  uint64_t quad = packedCells(loop.window + p.at);
  if (loop.caseless)
    quad = (quad & ~uint64_t{0xFFFF}) | p.folded;
  const CandidateIndex::DecisionSlot &slot = decisions.decisionOf(quad);
  if (slot.first.kind == CandidateIndex::Decided::kUndecided)
    return false;
  uint16_t next[2];
  std::memcpy(next, loop.window + p.at + 4, sizeof next);
  const uint32_t cells = uint32_t{next[0]} | uint32_t{next[1]} << 16;
  const CandidateIndex::Outcome &outcome =
      ((cells ^ slot.cells) & slot.mask) != 0 ? slot.otherwise : slot.first;
  entry = outcome.won;
  trial.won = outcome.won >= 0 ? &decisions.plainAt(outcome.won) : nullptr;
  trial.tried = outcome.tried;
  trial.rest = outcome.length - 1;
  return true;
}

// tryPosition() for a group with decisions (which has no tests); `entry`
// is the winner's entry in the index where the decisions found it, else
// -1.
[[gnu::always_inline]] inline Trial tryDecided(const PlainLoop &loop,
                                               const CandidateIndex::DecisionView &decisions,
                                               const StagedOutput &out, PlainProgress &p,
                                               int32_t &entry) {
  Trial trial;
  if (!decidedTrial(loop, decisions, p, trial, entry)) {
    entry = -1;
    return tryPosition<false>(loop, out, p);
  }
  if (loop.caseless)
    p.capitalise = isUpper(p.cell);
  p.countdown -= 1 + trial.tried + loop.endfileLed; // the position and each change tried
  return trial;
}

// Takes positions from `p.at` in a group with decisions while the output
// goes to the ring and nothing is capitalised (outside caseless mode), at
// most `steps`: stretches of cells no change begins with, and positions
// the decisions settle whose winner, if any, has its replacement packed;
// each is counted as takeUnmatched() and tryDecided() with the words count
// it. Stops where the loop's steps must take the position: an undecided
// one, a winner without packed cells, fewer than six cells ahead.
// `kFollowed`: each match has its debug callbacks (followDecided()), and
// a winner whose words reach other lines stops it too.
template <bool kFollowed>
[[gnu::always_inline]] inline void
takeDecidedRun(EngineState &s, const PlainLoop &loop, const CandidateIndex::DecisionView &decisions,
               StagedOutput &out, PlainProgress &p, int32_t &steps) {
  const int32_t stop = std::min(loop.stop, loop.end - 5); // six cells from a position are read
  int32_t at = p.at;
  int32_t countdown = p.countdown;
  const CandidateIndex::Plain *lastWon = p.lastWon;
  int32_t left = steps;
  int32_t last = -1;           // the last position taken
  Cell *to = out.collecting(); // the staging area's room, which the block's steps fit
  while (left > 0 && at < stop) {
    const Cell cell = loop.window[at];
    if (!loop.starts[cell & 0xFF]) {
      const int32_t taken = takeShortStretch(loop, at, left, to);
      countdown -= taken; // each position
      left -= taken;
      at += taken;
      last = at - 1;
      continue;
    }
    uint16_t ahead[2];
    std::memcpy(ahead, loop.window + at + 4, sizeof ahead);
    const CandidateIndex::DecisionSlot &slot = decisions.decisionOf(packedCells(loop.window + at));
    const uint32_t cells = uint32_t{ahead[0]} | uint32_t{ahead[1]} << 16;
    const bool otherwise = ((cells ^ slot.cells) & slot.mask) != 0;
    const CandidateIndex::Outcome &outcome = otherwise ? slot.otherwise : slot.first;
    // Chosen apart, from the slot's line, so that the next position need
    // not wait for a load after the choice.
    const int32_t length = otherwise ? slot.otherwise.length : slot.first.length;
    if (outcome.kind == CandidateIndex::Decided::kUndecided ||
        outcome.emitted == CandidateIndex::kUnpacked) [[unlikely]]
      break;
    const int32_t tried = 1 + outcome.tried + loop.endfileLed; // the position and the changes
    if (outcome.won < 0) [[unlikely]] {
      *to++ = cell;
      countdown -= tried;
      --left;
      last = at++;
      continue;
    }
    const CandidateIndex::Plain &won = decisions.plainAt(outcome.won);
    if constexpr (kFollowed) {
      if (!won.wordsOnOneLine) [[unlikely]]
        break;
      out.collected(to);
      followDecided(s, out, loop.followed, won,
                    PlainProgress{at + length, countdown - tried, false, cell, cell, &won});
      to = out.collecting();
    }
    const uint64_t replacement = decisions.cellsAt(outcome.won).cells;
    for (int k = 0; k < 4; ++k)
      to[k] = static_cast<Cell>(replacement >> (16 * k));
    to += outcome.emitted;
    countdown -= tried + outcome.emitted; // and each replacement word
    lastWon = &won;
    --left;
    last = at;
    // A branch on the lengths of one and of two letters of two cells: the
    // processor goes on to the next position with the length it predicts
    // instead of waiting for the lookup that gives it.
    if (length == 2)
      at += 2;
    else if (length == 4)
      at += 4;
    else
      at += length;
  }
  out.collected(to);
  if (last >= 0) {
    p.cell = loop.window[last];
    p.folded = p.cell;
  }
  p.at = at;
  p.countdown = countdown;
  p.lastWon = lastWon;
  steps = left;
}

// The decisions the loop of a group with decisions reads; nothing for the
// others, so that their loop holds no value for them.
struct NoDecisions {};
template <bool kDecided>
using LoopDecisionsOf = std::conditional_t<kDecided, CandidateIndex::DecisionView, NoDecisions>;
template <bool kDecided>
LoopDecisionsOf<kDecided> loopDecisions(const EngineState &s, const CandidateIndex::Group &group) {
  if constexpr (kDecided)
    return s.candidates.decisionView(group);
  else
    return {};
}

} // namespace
} // namespace vel
