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
// begin a change (each counting the match's work past its tick). The
// tables are held in restrict locals, so that a cell written does not make
// the compiler read them again; blocks of sixteen cells unroll.
[[gnu::always_inline]] inline int32_t mapCells(const MapLoop &m, const Cell *__restrict in,
                                               Cell *__restrict to, int32_t count) {
  const Cell *__restrict map = m.map;
  const bool *__restrict starts = m.loop.starts;
  int32_t matched = 0;
  int32_t k = 0;
  for (; k + 16 <= count; k += 16)
    for (int j = 0; j < 16; ++j) {
      const Cell c = in[k + j];
      to[k + j] = map[c];
      matched += starts[c];
    }
  for (; k < count; ++k) {
    const Cell c = in[k];
    to[k] = map[c];
    matched += starts[c];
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
    if (loop.starts[c] && loop.firsts[c].alwaysFirst >= 0)
      return &loop.index.plainAt(loop.firsts[c].alwaysFirst);
  }
  return nullptr;
}

// How many positions the next block of the map run takes: as many as the
// progress count and the output room allow (each position counting at
// most the loop's charge and writing one cell), which are more than the
// plain loop's blocks of 64, or 0 where the plain loop must take the
// position (an exact block).
[[gnu::always_inline]] inline int32_t mappedBlock(const PlainLoop &loop, StagedOutput &out,
                                                  const PlainProgress &p) {
  if (out.collected() + 1 > StagedOutput::kRoom)
    out.pass();
  const int32_t room = std::min(out.room(loop.capacity), StagedOutput::kRoom - out.collected());
  return std::min({(p.countdown - 1) / loop.charge, room, loop.stop - p.at});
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
    const int32_t steps = mappedBlock(loop, out, p);
    if (steps <= 0)
      break;
    const int32_t count = mappableCells(loop.window + p.at, steps);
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
