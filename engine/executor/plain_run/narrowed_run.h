// The narrowed run: positions of a group with narrowed lists whose
// narrowed list has no hit or whose first hit decides the winner, taken
// in a loop of their own. A part of the plain run (executor/plain_run.cpp), the
// one file that includes it.
#pragma once

#ifndef VELORA_PLAIN_RUN_PARTS
#error "a part of executor/plain_run.cpp, included by it alone"
#endif

#include <bit>

#include "executor/plain_run/candidate_trial.h"
#include "executor/plain_run/position_steps.h"
#include "table/packed_cells.h"

namespace vel {
namespace {

// The winner in a short list (not narrowed) at `at`, found as
// firstMatching() finds it with the cells ahead that takeNarrowedRun()
// has, when it is the list's first hit and has a NarrowWin: its place in
// the list; -1 when nothing hits, kTakenSlowly for any other. Out of line,
// so that the loops of the other groups are laid out as without it.
constexpr int32_t kTakenSlowly = -2;
[[gnu::noinline]] int32_t shortListWinner(const PlainLoop &loop,
                                          const CandidateIndex::ListRange &list, int32_t at) {
  const int32_t count = list.end - list.begin;
  if (count > 64)
    return kTakenSlowly;
  const uint64_t ahead = packedCells(loop.window + at + 1);
  const CandidateIndex::Prefix *prefixes = loop.index.prefixes() + list.begin;
  uint64_t hits = 0;
  for (int32_t i = 0; i < count; ++i)
    hits |= static_cast<uint64_t>(((ahead ^ prefixes[i].cells) & prefixes[i].mask) == 0) << i;
  if (hits == 0)
    return -1;
  const int32_t i = std::countr_zero(hits);
  const CandidateIndex::NarrowWin &win = loop.index.winAt(list.begin + i);
  if (win.count < 0 || win.rest > loop.end - at - 1 ||
      (win.rest > 4 && !sameCells(loop.code + loop.index.changes()[list.begin + i] + 5,
                                  loop.window + at + 5, win.rest - 4)))
    return kTakenSlowly;
  return i;
}

// What the list of a position that takeNarrowedRun() looks at decides:
// the slow way's position (`slow`: a cell of 256 or above, a change that
// always wins, a hit that does not decide or has no packed replacement),
// no winner, or the winner's packed replacement (`win`), its entry in the
// index and the cells the match takes; with the changes the trial counts
// as tried.
struct NarrowedOutcome {
  bool slow = false;
  const CandidateIndex::NarrowWin *win = nullptr;
  int32_t entry = 0;
  int32_t tried = 0;
  int32_t advance = 1;
};

[[gnu::always_inline]] inline NarrowedOutcome
narrowedOutcome(const PlainLoop &loop, const CandidateIndex::ListRange *seconds, Cell cell,
                int32_t at) {
  constexpr NarrowedOutcome kSlow{true};
  const Cell second = loop.window[at + 1];
  if (cell >= 256 || second >= 256) [[unlikely]]
    return kSlow;
  const CandidateIndex::DirectFirst &d = loop.firsts[cell];
  if (d.alwaysFirst >= 0) [[unlikely]]
    return kSlow;
  const CandidateIndex::ListRange &list = d.seconds < 0 ? d.whole : seconds[d.seconds + second];
  const int32_t count = list.end - list.begin;
  if (list.narrow < 0) {
    const int32_t i = shortListWinner(loop, list, at);
    if (i == kTakenSlowly) [[unlikely]]
      return kSlow;
    if (i < 0) // every change of the list tried (none when it is empty)
      return {false, nullptr, 0, count};
    const CandidateIndex::NarrowWin &win = loop.index.winAt(list.begin + i);
    return {false, &win, list.begin + i, i + 1, win.rest + 1};
  }
  const CandidateIndex::Narrowed found =
      loop.index.narrowed(list.narrow, loop.window + at, loop.end - at);
  if (found.count > 64) [[unlikely]]
    return kSlow;
  const CandidateIndex::Ahead ahead =
      CandidateIndex::aheadOf(loop.window + at + 1, loop.end - at - 1);
  const uint64_t hits = CandidateIndex::narrowHits(found.entries, found.count, ahead);
  if (hits == 0) // every change of the whole list tried
    return {false, nullptr, 0, count};
  const CandidateIndex::NarrowEntry &entry = found.entries[std::countr_zero(hits)];
  if (!entry.decides) [[unlikely]]
    return kSlow;
  const CandidateIndex::NarrowWin &win = loop.index.winOf(entry);
  if (win.count < 0) [[unlikely]]
    return kSlow;
  // The cells compared and the first.
  return {false, &win, entry.origin, entry.place + 1, entry.from + entry.held};
}

// Collects a packed replacement, writing four cells past it at most (the
// staging area has room for them).
[[gnu::always_inline]] inline void collectWin(const CandidateIndex::NarrowWin &win, Cell *&to) {
  for (int k = 0; k < 4; ++k)
    to[k] = static_cast<Cell>(win.cells[0] >> (16 * k));
  if (win.count > 4)
    for (int k = 0; k < 4; ++k)
      to[4 + k] = static_cast<Cell>(win.cells[1] >> (16 * k));
  to += win.count;
}

// Takes positions from `p.at` in a group with narrowed lists while the
// output goes to the ring and nothing is capitalised (outside caseless
// mode), at most `steps`: stretches of cells no change begins with, and
// positions whose list is narrowed where nothing in the narrowed list
// hits or its first hit decides the winner, whose replacement is packed
// (NarrowWin); each is counted as takeUnmatched() and tryPosition() with
// the words count it. Stops where the loop's steps must take the
// position: any other, or fewer than kAheadCells + 2 cells ahead.
[[gnu::always_inline]] inline void takeNarrowedRun(const PlainLoop &loop, StagedOutput &out,
                                                   PlainProgress &p, int32_t &steps) {
  const int32_t stop = std::min(loop.stop, loop.end - CandidateIndex::kAheadCells - 1);
  const CandidateIndex::ListRange *seconds = loop.index.directSeconds();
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
    const NarrowedOutcome outcome = narrowedOutcome(loop, seconds, cell, at);
    if (outcome.slow) [[unlikely]]
      break;
    // The position and the changes tried.
    countdown -= 1 + outcome.tried + loop.endfileLed;
    --left;
    last = at;
    if (!outcome.win) {
      *to++ = cell;
      ++at;
      continue;
    }
    collectWin(*outcome.win, to);
    countdown -= outcome.win->count; // each replacement word
    lastWon = &loop.index.plainAt(outcome.entry);
    at += outcome.advance;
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

// Takes the positions of a group with narrowed lists that
// takeNarrowedRun() takes, in blocks as takePlainPositions() takes them,
// while the output goes to the ring outside caseless mode; stops at the
// first position that takePlainPositions() must take (one that the
// run does not, or one where the output room or the progress count asks
// for its steps).
[[gnu::noinline]] void takeNarrowedPositions(EngineState &s, int32_t group,
                                             const CandidateIndex::Group &groupEntry,
                                             const TestedStores &stores, int32_t charge,
                                             StagedOutput &out, PlainProgress &progress) {
  const PlainLoop loop = plainLoop(s, group, groupEntry, stores, charge, false, windowStop(s));
  PlainProgress p = progress;
  while (p.at < loop.stop && !p.capitalise && out.collected() + loop.emits <= StagedOutput::kRoom) {
    int32_t steps =
        positionsBeforeLooking(out, loop.capacity, p.countdown, loop.charge, loop.emits);
    if (steps <= 0)
      break;
    takeNarrowedRun(loop, out, p, steps);
    if (steps > 0)
      break;
  }
  progress = p;
}

} // namespace
} // namespace vel
