// The steps every loop of a plain run takes at a position: what it carries
// from one to the next, how many positions a block may take, the stretch
// of cells no change begins with, and the group trial with its counts. A part of the plain run
// (executor/plain_run.cpp), the one file that includes it.
#pragma once

#ifndef VELORA_PLAIN_RUN_PARTS
#error "a part of executor/plain_run.cpp, included by it alone"
#endif

#include <algorithm>
#include <bit>
#include <cstring>

#include "executor/fast_run_steps.h"
#include "executor/plain_run/candidate_trial.h"
#include "executor/plain_run/staged_output.h"
#include "executor/unmatched_cells.h"
#include "instructions/code_reader.h"

namespace vel {
namespace {

// What a plain run carries from one position to the next, read from the
// state at its start and put back at its end.
struct PlainProgress {
  int32_t at;
  int32_t countdown;
  bool capitalise;
  Cell cell;
  Cell folded;
  const CandidateIndex::Plain *lastWon = nullptr;
};

// How many positions can be taken before the progress count, the output
// area or the collected cells need looking at again (each position
// counting at most `charge` and emitting at most `emits` cells). Where a
// block of them fits, as it mostly does, it is found without the divisions
// (a run that ends at the next replacement the interpreter runs would pay
// for them at every such match).
int32_t positionsBeforeLooking(const StagedOutput &out, int32_t capacity, int32_t countdown,
                               int32_t charge, int32_t emits) {
  constexpr int32_t kBlock = 64;
  const int32_t room = std::min(out.room(capacity), StagedOutput::kRoom - out.collected());
  if (int64_t{charge} * kBlock >= countdown || int64_t{emits} * kBlock > room)
    return std::min((countdown - 1) / charge, room / emits);
  return kBlock;
}

// What the debug callbacks of a plain run are called with: the handle
// being processed (the active one) and the group whose match they report.
struct Followed {
  TableHandle handle;
  int32_t group;
};

// What the loops that take positions read and never change, read from
// the state at the start of a run of positions.
struct PlainLoop {
  const CandidateIndex::Group &groupEntry;
  const TestedStores &stores;
  CandidateIndex::View index;
  const CandidateIndex::DirectFirst *firsts;
  const CodeWord *code;
  const Cell *window;
  const bool *starts;
  int32_t windowSize;
  int32_t emits;
  int32_t endfileLed;
  int32_t capacity;
  int32_t end;
  int32_t stop;
  int32_t charge;
  bool caseless;
  bool storeTests;
  Followed followed;
};

[[gnu::always_inline]] inline PlainLoop plainLoop(EngineState &s, int32_t group,
                                                  const CandidateIndex::Group &groupEntry,
                                                  const TestedStores &stores, int32_t charge,
                                                  bool followed, int32_t stop) {
  const CandidateIndex::PlainLimits &limits = groupEntry.plainLimits;
  const CandidateIndex::View index = s.candidates.view();
  return PlainLoop{groupEntry,
                   stores,
                   index,
                   index.directFirsts(groupEntry),
                   s.code.data(),
                   s.inputWindow.data(),
                   s.firstCharSet.data(),
                   static_cast<int32_t>(s.inputWindow.size()),
                   std::max(limits.mostEmitted, 1),
                   limits.endfileLed,
                   s.outputCapacity,
                   s.inputEnd,
                   stop,
                   charge,
                   s.caseless,
                   limits.mostStoreTests > 0,
                   Followed{followed ? activeHandle() : nullptr, group}};
}

// How many positions the next block takes before the counts are looked
// at again, or 0 when the run stops here. `exact`: the progress count is
// nearer its end than a position may count, and the block is one
// position, to be taken only when the work it counts leaves the count
// above 0 (where it does not, the slow way calls the progress callback in
// it).
[[gnu::always_inline]] inline int32_t blockSteps(const PlainLoop &loop, StagedOutput &out,
                                                 const PlainProgress &p, bool &exact) {
  if (out.collected() + loop.emits > StagedOutput::kRoom)
    out.pass();
  const int32_t steps =
      positionsBeforeLooking(out, loop.capacity, p.countdown, loop.charge, loop.emits);
  exact = steps <= 0;
  if (!exact)
    return steps;
  if (p.countdown <= 1 || positionsBeforeLooking(out, loop.capacity, INT32_MAX, 1, loop.emits) <= 0)
    return 0;
  return 1;
}

// Reads the cell at the position; when no change begins with it, takes
// the stretch of such cells from there (at most `steps` positions) and
// passes it on together. True when it took the stretch.
[[gnu::always_inline]] inline bool takeUnmatched(const PlainLoop &loop, StagedOutput &out,
                                                 PlainProgress &p, int32_t &steps) {
  p.cell = loop.window[p.at];
  p.folded = loop.caseless ? toLower(p.cell) : p.cell;
  if (loop.starts[p.folded & 0xFF])
    return false;
  const int32_t next = endOfUnmatchedCells(loop.window, p.at + 1, std::min(loop.stop, p.at + steps),
                                           loop.starts, loop.caseless);
  const int32_t taken = next - p.at;
  out.addAll(loop.window + p.at, taken);
  p.cell = loop.window[next - 1];
  p.folded = loop.caseless ? toLower(p.cell) : p.cell;
  if (loop.caseless)
    p.capitalise = isUpper(p.cell);
  p.countdown -= taken; // each position
  steps -= taken;
  p.at = next;
  return true;
}

// The group trial at a position whose cell begins a change, counting the
// position itself, the changes tried and their store tests. `kOnlyTests`:
// a first cell with one candidate of one search word is decided by that
// candidate's tests alone.
template <bool kOnlyTests>
[[gnu::always_inline]] inline Trial tryPosition(const PlainLoop &loop, const StagedOutput &out,
                                                PlainProgress &p) {
  if (loop.caseless)
    p.capitalise = isUpper(p.cell);
  const int32_t after = p.at + 1;
  const bool hasSecond = after < loop.end;
  Trial trial;
  if (loop.firsts && p.folded < 256 && loop.firsts[p.folded].alwaysFirst >= 0) {
    trial = Trial{&loop.index.plainAt(loop.firsts[p.folded].alwaysFirst), 1, 0}; // one search word
  } else {
    const CandidateIndex::Lookup found = loop.index.candidatesIn(
        loop.groupEntry, p.folded, hasSecond, hasSecond ? loop.window[after] : Cell{0});
    TestContext tests{loop.window, loop.end, false, 0, &loop.stores};
    if (loop.storeTests)
      tests.hasNewest = out.newest(tests.newest);
    // One candidate of one search word: only its tests decide.
    if (kOnlyTests && found.changes.size() == 1 && found.plains[0].rest == 0) {
      const CandidateIndex::Plain &only = found.plains[0];
      trial = Trial{only.testCount == 0 || tests.pass(only, after) ? &only : nullptr, 1, 0};
    } else {
      trial =
          firstMatching(loop.index, found, loop.code, after, after + 4 <= loop.windowSize, tests);
    }
    p.countdown -= tests.charged;
  }
  p.countdown -= 1 + trial.tried + loop.endfileLed; // the position and each change tried
  return trial;
}

// The stretch of cells no change begins with from `at` (whose cell is
// one), at most `left` positions and not past the loop's stop, copied to
// `to`, which moves past it; returns its length. Its end is looked for
// among the next four cells without a branch on each (the length is the
// text's), a longer one by the loop. The staging area has room for three
// cells past the block's, so a short stretch is copied as four cells.
[[gnu::always_inline]] inline int32_t takeShortStretch(const PlainLoop &loop, int32_t at,
                                                       int32_t left, Cell *&to) {
  uint32_t begins = 0;
  for (int k = 1; k <= 4; ++k)
    begins |= uint32_t{loop.starts[loop.window[at + k] & 0xFF]} << k;
  int32_t next = at + std::countr_zero(begins | 1u << 5);
  const int32_t most = std::min(loop.stop, at + left);
  if (next > at + 4)
    next = endOfUnmatchedCells(loop.window, at + 5, most, loop.starts, false);
  next = std::min(next, most);
  const int32_t taken = next - at;
  if (taken <= 4) {
    std::memcpy(to, loop.window + at, 4 * sizeof(Cell));
  } else {
    std::memcpy(to, loop.window + at, sizeof(Cell) * static_cast<size_t>(taken));
  }
  to += taken;
  return taken;
}

} // namespace
} // namespace vel
