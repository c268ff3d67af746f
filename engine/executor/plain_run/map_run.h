// The map run: positions of a group whose changes each search one cell,
// test nothing and write one cell (a letter substitution, a code page), as
// a map from the input straight into the collected output, sixteen cells
// a step. A part of the plain run (executor/plain_run.cpp), the one file
// that includes it.
#pragma once

#ifndef VELORA_PLAIN_RUN_PARTS
#error "a part of executor/plain_run.cpp, included by it alone"
#endif

#include <algorithm>

#include "executor/plain_run/position_steps.h"

namespace vel {
namespace {

// What the map run reads: the loop's, and the group's cell map.
struct MapLoop {
  const PlainLoop &loop;
  const Cell *map;
  int32_t matchedWork; // past its tick: the change tried, endfile-led ones, its one word
};

// Maps `count` cells of 0-255 from `in` to `to`; returns how many of them
// begin a change (each counting the match's work past its tick).
[[gnu::always_inline]] inline int32_t mapCells(const MapLoop &m, const Cell *in, Cell *to,
                                               int32_t count) {
  int32_t matched = 0;
  for (int32_t k = 0; k < count; ++k) {
    const Cell c = in[k];
    to[k] = m.map[c];
    matched += m.loop.starts[c];
  }
  return matched;
}

// How many cells from `in` (at most `most`) are below 256, which the map
// covers: found sixteen at a time.
[[gnu::always_inline]] inline int32_t mappableCells(const Cell *in, int32_t most) {
  int32_t k = 0;
  for (; k + 16 <= most; k += 16) {
    Cell high = 0;
    for (int j = 0; j < 16; ++j)
      high |= in[k + j];
    if (high >= 256)
      break;
  }
  while (k < most && in[k] < 256)
    ++k;
  return k;
}

// The change the last mapped position from `from` on matched, if any.
const CandidateIndex::Plain *lastMappedWinner(const PlainLoop &loop, int32_t from, int32_t at) {
  for (int32_t k = at - 1; k >= from; --k) {
    const Cell c = loop.window[k];
    if (loop.starts[c])
      return &loop.index.plainAt(loop.firsts[c].alwaysFirst);
  }
  return nullptr;
}

// Takes blocks of mapped positions from the progress until the window
// stop, a cell of 256 or above, an exact block or the output room stops
// it. Each position is one cell: one that begins a change is replaced
// by its one cell, any other passes on.
inline void takeMappedRun(const MapLoop &m, StagedOutput &out, PlainProgress &p) {
  const PlainLoop &loop = m.loop;
  if (p.capitalise)
    return;
  const int32_t from = p.at;
  while (p.at < loop.stop) {
    bool exact = false;
    const int32_t steps = blockSteps(loop, out, p, exact);
    if (steps == 0 || exact)
      break;
    const int32_t count = mappableCells(loop.window + p.at, std::min(steps, loop.stop - p.at));
    Cell *to = out.collecting();
    const int32_t matched = mapCells(m, loop.window + p.at, to, count);
    out.collected(to + count);
    p.countdown -= count + matched * m.matchedWork; // each position, each match
    p.at += count;
    if (count < steps)
      break;
  }
  if (p.at == from)
    return;
  p.cell = p.folded = loop.window[p.at - 1];
  if (const CandidateIndex::Plain *won = lastMappedWinner(loop, from, p.at))
    p.lastWon = won;
}

// Takes the map run from the progress for the group `groupEntry`, which
// has a cell map.
inline void takeMappedRun(EngineState &s, int32_t group, const CandidateIndex::Group &groupEntry,
                          const TestedStores &stores, int32_t charge, StagedOutput &out,
                          PlainProgress &progress) {
  const PlainLoop loop = plainLoop(s, group, groupEntry, stores, charge, false, windowStop(s));
  takeMappedRun(MapLoop{loop, loop.index.cellMap(groupEntry), 2 + loop.endfileLed}, out, progress);
}

} // namespace
} // namespace vel
