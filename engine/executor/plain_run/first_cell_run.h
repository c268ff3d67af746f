// The first-cell run: positions of a group with commands whose first
// cells are few, the stretches between them copied many cells at a time
// and each first cell decided by a plan made once for the first-character
// set. A part of the plain run (executor/plain_run.cpp), the
// one file that includes it.
#pragma once

#ifndef VELORA_PLAIN_RUN_PARTS
#error "a part of executor/plain_run.cpp, included by it alone"
#endif

#include <algorithm>
#include <array>

#include "executor/plain_run/position_steps.h"
#include "executor/plain_run/replacement_steps.h"
#include "executor/wide_cells.h"
#include "table/run_caches.h"

namespace vel {
namespace {

// Works out the choice of `plain` at the first cell `cell`; false when it
// emits or increments more than a plan holds.
bool planChoice(const CodeWord *code, const Increments &increments, Cell cell,
                const CandidateIndex::Plain &plain, FirstCellPlan::Choice &choice) {
  choice.plain = &plain;
  const CodeWord *words = code + plain.replacement;
  for (int32_t k = 0; k < plain.replacementLength; ++k) {
    const CodeWord w = words[k];
    ++choice.work;
    if (w >= 0 || w == word(Command::Dup)) {
      if (choice.emitted == FirstCellPlan::kMostEmitted)
        return false;
      choice.cells[choice.emitted++] = w >= 0 ? static_cast<Cell>(w) : cell;
      continue;
    }
    const CodeWord store = words[++k];
    if (w == word(Command::Store)) {
      choice.store = store;
      continue;
    }
    if (choice.increments == FirstCellPlan::kMostIncrements)
      return false;
    const int32_t slot = increments.slot(store);
    choice.slots[choice.increments++] = static_cast<uint8_t>(slot);
    choice.work += increments.lengths[slot];
  }
  return true;
}

// Works out the plan's outcomes when every test of its candidates is a
// prec of one and the same store: with nothing before the position a prec
// fails without testing the store; otherwise each tests it (counting its
// cells) and all hold or all fail alike.
void planOutcomes(const PlainLoop &loop, const TestedStores &stores, FirstCellPlan &plan) {
  int32_t slot = -1;
  for (int32_t i = 0; i < plan.count; ++i) {
    const CandidateIndex::Plain &plain = *plan.choices[i].plain;
    for (int32_t t = 0; t < plain.testCount; ++t) {
      if (plain.tests[t].kind != CellTest::Prec || (slot >= 0 && plain.tests[t].slot != slot))
        return;
      slot = plain.tests[t].slot;
    }
  }
  const int32_t length = slot >= 0 ? stores.lengths[slot] : 0;
  for (int32_t before = 0; before < 3; ++before) {
    FirstCellPlan::Outcome &outcome = plan.outcomes[before];
    outcome.won = -1;
    outcome.work = 1 + loop.endfileLed; // the position itself
    for (int32_t i = 0; i < plan.count; ++i) {
      const FirstCellPlan::Choice &choice = plan.choices[i];
      const CandidateIndex::Plain &plain = *choice.plain;
      ++outcome.work; // tried
      bool holds = true;
      for (int32_t t = 0; t < plain.testCount && holds; ++t) {
        if (before == FirstCellPlan::kNothing) {
          holds = false;
          continue;
        }
        outcome.work += length;
        holds = before == FirstCellPlan::kInStore;
      }
      if (holds) {
        outcome.won = static_cast<int8_t>(i);
        outcome.work += choice.work;
        break;
      }
    }
  }
  plan.slot = static_cast<uint8_t>(std::max(slot, 0));
  plan.tested = slot >= 0;
  plan.byNewest = true;
}

// Works out the plan of the first cell `cell` (below 256): its candidate
// list must be the same whatever follows (changes of one search word) and
// short.
void makePlan(const PlainLoop &loop, const TestedStores &stores, const Increments &increments,
              Cell cell, FirstCellPlan &plan) {
  plan.state = FirstCellPlan::State::Unplanned;
  const CandidateIndex::DirectFirst &first = loop.firsts[cell];
  const CandidateIndex::Plain *plains = loop.index.plains();
  int32_t begin = first.alwaysFirst;
  int32_t count = 1;
  if (begin < 0) {
    const CandidateIndex::ListRange &list = first.whole;
    if (first.seconds >= 0 || list.narrow >= 0 ||
        first.any.end - first.any.begin != list.end - list.begin)
      return;
    begin = list.begin;
    count = list.end - list.begin;
  }
  if (count > FirstCellPlan::kMostCandidates)
    return;
  for (int32_t i = 0; i < count; ++i) {
    plan.choices[i] = FirstCellPlan::Choice{};
    if (!planChoice(loop.code, increments, cell, plains[begin + i], plan.choices[i]))
      return;
  }
  plan.count = static_cast<int8_t>(count);
  plan.state = FirstCellPlan::State::Ready;
  planOutcomes(loop, stores, plan);
}

// The plans of the first cells kept in the state, cleared first unless
// they were made for the first-character set in use, the same code and
// index, and stores of the lengths they count.
FirstCellPlan *keptPlans(EngineState &s, const PlainLoop &loop, const TestedStores &stores,
                         const Increments &increments) {
  FirstCellPlans &kept = s.firstCellPlans;
  const CandidateIndex::StoreList &tested = loop.groupEntry.plainLimits.testedStores;
  bool fits = kept.build == s.firstCharBuilds && kept.plains == loop.index.plains() &&
              kept.code == loop.code && kept.tested == tested.size() &&
              kept.incremented == increments.count;
  for (int32_t k = 0; fits && k < tested.size(); ++k)
    fits = kept.testedLengths[static_cast<size_t>(k)] == stores.lengths[k];
  for (int32_t k = 0; fits && k < increments.count; ++k)
    fits = kept.incrementedLengths[static_cast<size_t>(k)] == increments.lengths[k];
  if (fits)
    return kept.plans;
  kept.build = s.firstCharBuilds;
  kept.plains = loop.index.plains();
  kept.code = loop.code;
  kept.tested = tested.size();
  kept.incremented = increments.count;
  for (int32_t k = 0; k < tested.size(); ++k)
    kept.testedLengths[static_cast<size_t>(k)] = stores.lengths[k];
  for (int32_t k = 0; k < increments.count; ++k)
    kept.incrementedLengths[static_cast<size_t>(k)] = increments.lengths[k];
  for (FirstCellPlan &plan : kept.plans)
    plan.state = FirstCellPlan::State::Unknown;
  return kept.plans;
}

// Whether takeFirstCellPositions() can take the positions of the run:
// the first-character set's bytes are few enough to compare at once, and
// no capital is carried from a folded cell.
bool firstCellPositionsPossible(const EngineState &s, const CandidateIndex::Group &groupEntry,
                                const PlainProgress &p) {
  return !s.caseless && !p.capitalise && s.firstCharByteCount > 0 && groupEntry.direct >= 0;
}

// An incr in place, as Increments::addOne() makes it, the common case
// (the last digit neither an 8 nor a 9) without its walk.
[[gnu::always_inline]] inline void addOneQuickly(Increments &increments, int32_t slot) {
  Cell &last = increments.cells[slot][increments.lengths[slot] - 1];
  if (last < '8' || last > '9')
    ++last;
  else
    increments.addOne(slot);
}

// The most positions, up to `most`, that each counting `charge` leave
// `budget` at least 0; without a division where all of them do.
inline int32_t positionsWithin(int32_t budget, int32_t charge, int32_t most) {
  if (int64_t{most} * charge <= budget)
    return most;
  return std::max(budget, 0) / charge;
}

// Hands the positions taken back in `progress`: the cell of the last
// position taken (one cell each) is the one before the cursor.
[[gnu::always_inline]] inline void keepCell(PlainProgress &p, const Cell *window,
                                            PlainProgress &progress) {
  if (p.at != progress.at) {
    p.cell = window[p.at - 1];
    p.folded = p.cell;
  }
  progress = p;
}

// What takeFirstCellPositions() reads and never changes, beside the loop:
// the bytes of the first-character set (past the set's count they are
// left from an earlier set: a first cell is found among the first
// `byteCount`, or handed on) and the plans of their cells.
struct FirstCellRun {
  const PlainLoop &loop;
  const TestedStores &stores;
  const WideBytes bytes;
  const int32_t byteCount;
  const std::array<uint8_t, 4> firstBytes;
  FirstCellPlan *const plans;
};

// The plan of the first cell `cell`, made where it is not yet; null where
// the cell is none of the set's bytes (a cell of 256 or above whose low
// byte begins changes is none of them: its plan, the fifth, is never
// made) or its changes cannot be planned.
[[gnu::always_inline]] inline FirstCellPlan *readyPlan(const FirstCellRun &run,
                                                       const Increments &increments, Cell cell) {
  const std::array<uint8_t, 4> &bytes = run.firstBytes;
  const int32_t k = cell == bytes[0]   ? 0
                    : cell == bytes[1] ? 1
                    : cell == bytes[2] ? 2
                    : cell == bytes[3] ? 3
                                       : 4;
  FirstCellPlan &plan = run.plans[k];
  if (plan.state == FirstCellPlan::State::Ready)
    return &plan;
  if (plan.state == FirstCellPlan::State::Unknown && k < run.byteCount && cell < 256)
    makePlan(run.loop, run.stores, increments, cell, plan);
  if (plan.state != FirstCellPlan::State::Ready || k >= run.byteCount ||
      bytes[static_cast<size_t>(k)] != cell)
    return nullptr;
  return &plan;
}

// The group trial at the first cell at `at` by its plan: the winner's
// choice, or null, and the work of the position (its tick, the changes
// tried, their store tests, the winner's words). A plan by the newest
// output cell reads `hasNewest` and `newest`; any other asks `out`,
// which must have counted the cells collected.
[[gnu::always_inline]] inline const FirstCellPlan::Choice *
firstCellTrial(const FirstCellRun &run, const StagedOutput &out, const FirstCellPlan &plan,
               bool hasNewest, Cell newest, int32_t at, int32_t &work) {
  if (plan.byNewest) {
    const int32_t kind = !plan.tested || !hasNewest          ? FirstCellPlan::kNothing
                         : run.stores.has(plan.slot, newest) ? FirstCellPlan::kInStore
                                                             : FirstCellPlan::kOutside;
    const FirstCellPlan::Outcome &outcome = plan.outcomes[kind];
    work = outcome.work;
    return outcome.won >= 0 ? &plan.choices[outcome.won] : nullptr;
  }
  // The tests of changes of one search word, made as the group trial
  // makes them.
  TestContext tests{run.loop.window, run.loop.end, false, 0, &run.stores};
  if (run.loop.storeTests)
    tests.hasNewest = out.newest(tests.newest);
  const FirstCellPlan::Choice *won = nullptr;
  int32_t tried = 0;
  while (tried < plan.count) {
    const FirstCellPlan::Choice &choice = plan.choices[tried++];
    const CandidateIndex::Plain &plain = *choice.plain;
    if (plain.testCount == 0 || tests.pass(plain, at + 1)) {
      won = &choice;
      break;
    }
  }
  work = 1 + tried + run.loop.endfileLed + tests.charged + (won ? won->work : 0);
  return won;
}

// The end of a block of positions from `from` while storing: the
// positions the progress count allows (to `countLimit`) and the store's
// room, which store words that empty the store make larger again. The
// wide copy writes up to kCells - 1 cells past a stretch: where the room
// leaves that much past the block's cells (`slack`), it need not look at
// the room for each stretch.
[[gnu::always_inline]] inline int32_t storedBlockEnd(const PlainLoop &loop, const StagedOutput &out,
                                                     int32_t countLimit, int32_t from,
                                                     bool &slack) {
  const int32_t room = std::min(out.writable(), StagedOutput::kRoom - out.collected());
  slack = room - WideBytes::kCells >= loop.emits;
  const int32_t cells = slack ? room - WideBytes::kCells : room;
  return std::min(countLimit, from + (loop.emits == 1 ? cells : cells / loop.emits));
}

// How a block of first-cell positions ended.
enum class FirstCellEnd : uint8_t {
  Taken,   // at its end, or where another block must start
  Handed,  // at a position for takeCommandPositions()
  Stopped, // another store is collected into that cannot take the output
};

// The positions of one block, from `p.at` to `limit`, with `out`
// collecting into the store `storing` (0: the ring), for
// takeFirstCellPositions(). The block's cells are written from `sink` on,
// its position and count kept in locals and put into `out` and `p` where
// those are used (sync).
[[gnu::always_inline]] inline FirstCellEnd
takeFirstCellBlock(EngineState &s, const FirstCellRun &run, Increments &increments,
                   StagedOutput &out, PlainProgress &p, int32_t limit, bool slack, int32_t storing,
                   int32_t countLimit) {
  const PlainLoop &loop = run.loop;
  const Cell *window = loop.window;
  Cell *sink = out.end();
  Cell *counted = sink;    // what `out` has counted up to
  Cell *blockStart = sink; // the output cell before it is `before`
  const Cell *writableEnd = sink + out.writable();
  Cell before = 0;
  bool hasBefore = out.newest(before);
  int32_t at = p.at;
  int32_t countdown = p.countdown;
  const auto sync = [&] {
    out.took(static_cast<int32_t>(sink - counted));
    counted = sink;
    p.at = at;
    p.countdown = countdown;
  };
  while (at < limit) {
    // Past the stretch the wide copy writes up to the room's end.
    const int32_t end =
        slack ? loop.windowSize
              : std::min(loop.windowSize, at + static_cast<int32_t>(writableEnd - sink));
    const int32_t next = run.byteCount <= 2
                             ? run.bytes.copyStretch<2>(window, at, limit, end, sink)
                             : run.bytes.copyStretch<4>(window, at, limit, end, sink);
    sink += next - at;
    countdown -= next - at; // each position
    at = next;
    if (at == limit)
      break;
    const Cell cell = window[at];
    const FirstCellPlan *plan = readyPlan(run, increments, cell);
    if (!plan) {
      sync();
      return FirstCellEnd::Handed;
    }
    if (!plan->byNewest)
      sync();
    int32_t work = 0; // the position's
    const FirstCellPlan::Choice *won =
        firstCellTrial(run, out, *plan, sink != blockStart || hasBefore,
                       sink != blockStart ? sink[-1] : before, at, work);
    if (won && won->increments > 0 && increments.unready > 0) {
      sync();
      return FirstCellEnd::Handed;
    }
    countdown -= work;
    ++at;
    if (!won) {
      *sink++ = cell;
      continue;
    }
    p.lastWon = won->plain;
    for (int32_t e = 0; e < won->emitted; ++e)
      *sink++ = won->cells[e];
    for (int32_t i = 0; i < won->increments; ++i)
      addOneQuickly(increments, won->slots[i]);
    if (won->store == 0)
      continue;
    sync();
    out.pass();
    out.store(s);
    startStoring(s, won->store, false);
    out.target(s);
    if (out.storing() != storing) // as in takeCommandPositions()
      return storeTakesFurtherOutput(s, loop.groupEntry.plainLimits) ? FirstCellEnd::Taken
                                                                     : FirstCellEnd::Stopped;
    limit = storedBlockEnd(loop, out, countLimit, at, slack);
    sink = out.end();
    counted = sink;
    blockStart = sink;
    writableEnd = sink + out.writable();
    hasBefore = out.newest(before);
  }
  sync();
  return FirstCellEnd::Taken;
}

// takeCommandPositions() for the positions that its general steps are not
// needed for: the stretches between the cells that begin changes are found
// and copied sixteen cells at a time, and a first cell whose changes have
// one search word each (the same list whatever follows) is decided by
// their tests alone, in order, with what the winner does planned once for
// the first-character set (keptPlans()). Each position is one cell. Blocks
// of positions are as long as the progress count and the room allow for
// the most that any position counts and emits. It stops before a position
// that needs more (a cell above 255, a list that depends on the next cell,
// an incremented store near another digit) and where a block would be
// exact, for takeCommandPositions() to go on from there; false when the run
// must stop (another store is collected into that cannot take the output
// in place).
[[gnu::noinline]] bool takeFirstCellPositions(EngineState &s,
                                              const CandidateIndex::Group &groupEntry,
                                              const TestedStores &stores, Increments &increments,
                                              int32_t charge, StagedOutput &out,
                                              PlainProgress &progress) {
  const PlainLoop loop =
      plainLoop(s, s.activeGroups[0], groupEntry, stores, charge, false, windowStop(s));
  const FirstCellRun run{loop,
                         stores,
                         WideBytes(s.firstCharBytes, s.firstCharByteCount),
                         s.firstCharByteCount,
                         s.firstCharBytes,
                         keptPlans(s, loop, stores, increments)};
  // The progress's cell is that of the last position taken, set where the
  // positions are handed back (keepCell()).
  PlainProgress p = progress;
  FirstCellEnd end = FirstCellEnd::Taken;
  while (p.at < loop.stop && end == FirstCellEnd::Taken) {
    if (out.collected() + loop.emits > StagedOutput::kRoom)
      out.pass();
    // While storing, the positions the progress count allows bound the
    // block, and the store's room; the block is empty where
    // positionsBeforeLooking() would give none.
    const int32_t storing = out.storing();
    const int32_t countLimit =
        storing != 0 ? p.at + positionsWithin(p.countdown - 1, loop.charge, loop.stop - p.at) : 0;
    bool slack = false;
    int32_t limit = loop.stop;
    if (storing != 0) {
      limit = std::min(limit, storedBlockEnd(loop, out, countLimit, p.at, slack));
      if (limit <= p.at)
        break;
    } else {
      const int32_t steps =
          positionsBeforeLooking(out, loop.capacity, p.countdown, loop.charge, loop.emits);
      if (steps <= 0)
        break;
      limit = std::min(limit, p.at + steps);
      slack = out.writable() - WideBytes::kCells >= steps * loop.emits;
    }
    end = takeFirstCellBlock(s, run, increments, out, p, limit, slack, storing, countLimit);
  }
  keepCell(p, loop.window, progress);
  return end != FirstCellEnd::Stopped;
}

} // namespace
} // namespace vel
