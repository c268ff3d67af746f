// Positions of a plain group whose changes test the cells around a match,
// taken with the state in locals: the tested loop of the map of fast
// loops in docs/engine.md, which must give what the general walk gives.
#include "executor/tested_run.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "executor/fast_run_steps.h"
#include "executor/input.h"
#include "executor/output.h"
#include "executor/tested_trial.h"
#include "executor/worked_out_trials.h"
#include "instructions/code_reader.h"
#include "table/tested_outcomes.h"

namespace vel {
namespace {

using tested::emitReplacement;
using tested::makeOutcomes;
using tested::outcomesFit;
using tested::Plain;
using tested::TestedClasses;
using tested::TestedLoop;
using tested::testedTrial;
using tested::Trial;

thread_local bool testedRuns = true;

// The group whose positions the loop can take, or null. The state lets a
// position be taken as runPlainChanges() takes it, and besides nothing is
// stored into (the output goes through the back buffer), no cell is folded
// or capitalised, no debug callback is set, and a cell is one byte.
const CandidateIndex::Group *testedGroup(const EngineState &s) {
  if (!testedRuns || !fastRunPossible(s) || s.utf8 || s.activeStore != 0 || s.caseless ||
      s.capitaliseNext || s.matchCallback || s.lineCallback)
    return nullptr;
  const CandidateIndex::Group *entry = s.candidates.plainGroup(s.activeGroups[0]);
  return entry && entry->tested ? entry : nullptr;
}

// The output of the positions taken, collected in order and then passed
// through the back buffer ring into the output area in blocks, exactly as
// one cell at a time would be: a cell into a full ring passes the oldest
// one on as one byte (13 as 10 outside binary mode). The caller keeps the
// area from filling (every collected cell makes at most one byte). The
// passing is that of StagedOutput in plain_run/staged_output.h: one class for both
// makes GCC allocate the plain loop's registers worse (bench/README.md).
class RingOutput {
public:
  static constexpr int32_t kRoom = 2048;

  explicit RingOutput(EngineState &s)
      : ring_(s.backBuffer.cursor()), area_(s.outputArea), count_(s.outputCount),
        binary_(s.binary) {}

  // Where the collected cells are, and settle() to take their count back
  // from a loop that collects with the count in a local. The cell before
  // them is the loop's to write.
  Cell *cells() { return staged_ + 1; }
  int32_t collected() const { return collected_; }
  void settle(int32_t collected) { collected_ = collected; }
  // The output cell nearest before the cursor, as a search test sees it:
  // the last collected, else the newest in the ring; -1 when there is none.
  int32_t newest() const { return collected_ > 0 ? cells()[collected_ - 1] : ringNewest(); }
  int32_t ringNewest() const { return ring_.empty() ? -1 : ring_.newest(); }
  // How many more cells can be collected before the area (of `capacity`
  // bytes) could fill or the collected cells reach kRoom.
  int32_t room(int32_t capacity) const {
    return std::min(capacity - 1 - count_ - collected_, kRoom - collected_);
  }

  void pass() {
    int32_t i = 0;
    while (i < collected_ && !ring_.full())
      passOne(cells()[i++]);
    passBlock(cells() + i, collected_ - i);
    collected_ = 0;
  }
  // Puts what has been passed on into the state.
  void store(EngineState &s) const {
    s.backBuffer.commit(ring_);
    s.outputCount = count_;
  }

private:
  void passOne(Cell cell) {
    if (!ring_.push(cell))
      return;
    const Cell oldest = ring_.popOldest();
    toArea(&oldest, 1);
  }
  // With the ring full, n new cells (fewer than the ring holds) push out
  // the n oldest; the new ones go in once the old ones are out.
  void passBlock(const Cell *cells, int32_t n) {
    if (n <= 0)
      return;
    ring_.takeOldest(n, [&](const Cell *oldest, int32_t k) { toArea(oldest, k); });
    ring_.putNewest(cells, n);
  }
  void toArea(const Cell *cells, int32_t n) {
    char *to = area_ + count_;
    if (binary_) {
      for (int32_t k = 0; k < n; ++k)
        to[k] = static_cast<char>(outputCellOf(cells[k], true));
    } else {
      for (int32_t k = 0; k < n; ++k)
        to[k] = static_cast<char>(outputCellOf(cells[k], false));
    }
    count_ += n;
  }

  const Cell *cells() const { return staged_ + 1; }

  CellRing::Cursor ring_;
  char *area_;
  int32_t count_;
  bool binary_;
  int32_t collected_ = 0;
  // The cell before the collected ones, and room after them for the
  // packed cells of a winner.
  Cell staged_[1 + kRoom + 4];
};

// How many positions fit before the counts are looked at again, each
// counting at most `charge` and emitting at most `emits` cells.
int32_t positionsBeforeLooking(const RingOutput &out, int32_t capacity, int32_t countdown,
                               int32_t charge, int32_t emits) {
  return std::min((countdown - 1) / charge, out.room(capacity) / emits);
}

// How many positions the next block takes: as many as fit, and where none
// does (`exact`) one position, to be taken only when the work it counts
// leaves the count above 0; 0 when the run stops here. A block mostly
// takes the rest of the window.
int32_t blockSteps(RingOutput &out, int32_t capacity, int32_t countdown, int32_t charge,
                   int32_t emits, bool &exact) {
  if (out.collected() + emits > RingOutput::kRoom)
    out.pass();
  const int32_t steps = positionsBeforeLooking(out, capacity, countdown, charge, emits);
  exact = steps <= 0;
  if (!exact)
    return steps;
  if (countdown <= 1 || positionsBeforeLooking(out, capacity, INT32_MAX, 1, emits) <= 0)
    return 0;
  return 1;
}

// What the loop carries from one position to the next.
struct Progress {
  int32_t at;
  int32_t countdown;
  Cell cell; // of the position last looked at
  const Plain *lastWon = nullptr;
};

// How a block ended.
enum class BlockEnd : uint8_t {
  Taken,     // every position it could take
  Counted,   // its one position would count too much, and is left as it was
  Undecided, // at a position the direct tables do not decide, left as it was
};

// The positions of one block, those that start before `limit`, each
// counting the position, the changes tried, their store tests and the
// replacement's words; a stretch of cells no change begins with is
// collected as it is scanned. Out of line and calling nothing, so that
// its locals stay in registers. `kOne`: the block is one position, where
// the output may have no cell yet, taken only when the work it counts
// leaves the count above 0 (it may count more than a worked-out trial
// can). Otherwise the output has a cell, and the newest is always the one
// before the next collected (the cell before the collected ones holding
// the ring's newest).
template <bool kOne>
[[gnu::noinline]] BlockEnd takeBlock(const TestedLoop &loop, const TestedClasses &classes,
                                     RingOutput &out, Progress &p, int32_t limit) {
  const Cell *const window = loop.window;
  const bool *const starts = loop.starts;
  Cell *const sink = out.cells();
  Cell *to = sink + out.collected();
  const int32_t ringNewest = out.ringNewest();
  if (!kOne && to == sink)
    sink[-1] = static_cast<Cell>(ringNewest);
  const Cell *at = window + p.at;
  const Cell *const first = at;
  const Cell *const last = window + limit;
  // The count of work with the cells passed over added back, which a
  // stretch of unmatched cells leaves as it is.
  int32_t biased = p.countdown + p.at;
  const Cell *won = nullptr; // where the last match began, and where it ended
  const Cell *wonEnd = nullptr;
  BlockEnd end = BlockEnd::Taken;
  while (at < last) {
    Cell c = *at;
    if (!starts[c & 0xFF]) {
      do {
        *to++ = c;
        ++at;
      } while (at < last && !starts[(c = *at) & 0xFF]);
      continue;
    }
    const int32_t newest = !kOne || to > sink ? int32_t{to[-1]} : ringNewest;
    const int32_t after = static_cast<int32_t>(at - window) + 1;
    Trial trial;
    int32_t work = 0; // of the changes tried and their store tests
    const TestedOutcomes &o = *loop.outcomes;
    const Cell second = at[1];
    if (!kOne && (c | second) < 256 && o.firsts[c].seconds >= 0) {
      // The trial worked out in advance for the classes of the cells.
      const TestedOutcomes::First &f = o.firsts[c];
      const TestedOutcomes::Outcome &outcome =
          o.outcomes[static_cast<size_t>(f.outcomes) +
                     o.secondCases[static_cast<size_t>(f.seconds + second)] +
                     o.beforeOf[std::min(newest, 256)] + o.classOf[std::min<int32_t>(at[2], 256)]];
      work = outcome.work;
      if (outcome.won >= 0) {
        trial.won = &loop.index.plains()[outcome.won];
        trial.rest = trial.won->rest;
      }
    } else {
      trial = testedTrial(loop, classes, c, after, newest, work);
      if (trial.tried < 0) {
        end = BlockEnd::Undecided;
        break;
      }
      work += trial.tried;
    }
    // The position itself and each change tried.
    work += loop.positionWork;
    if (kOne && biased - after + 1 - work - (trial.won ? trial.won->replacementLength : 0) < 1)
      return BlockEnd::Counted;
    if (!trial.won) {
      biased -= work - 1;
      ++at;
      *to++ = c;
      continue;
    }
    const Plain &plain = *trial.won;
    p.lastWon = &plain;
    won = at;
    at += trial.rest + 1;
    wonEnd = at;
    biased -= work + plain.replacementLength - (trial.rest + 1); // each replacement word
    to = emitReplacement(to, loop.code + plain.replacement, plain, won);
  }
  out.settle(static_cast<int32_t>(to - sink));
  p.at = static_cast<int32_t>(at - window);
  p.countdown = biased - p.at;
  if (at > first)
    p.cell = wonEnd == at ? *won : at[-1]; // of the position last looked at
  return end;
}

// Whether the `n` cells from `cells` are all below 256, looked at in
// pieces of a fixed size, which the compiler makes vector code.
bool cellsBelow256(const Cell *cells, int32_t n) {
  constexpr int32_t kPiece = 16;
  Cell any = 0;
  int32_t k = 0;
  for (; k + kPiece <= n; k += kPiece)
    for (int32_t j = 0; j < kPiece; ++j)
      any |= cells[k + j];
  for (; k < n; ++k)
    any |= cells[k];
  return any < 256;
}

// takeBlock() for a group whose outcomes have every cell's entry: every
// position is taken alike, a cell that begins no change with the one
// outcome of such cells, so that the loop makes no choice the input
// decides but where a position takes or emits more than one cell, which a
// predicted branch keeps off the way to the next position's reads. The
// output has a cell below 256, and so have the window from the block's
// first position to two cells after its last and every outcome.
[[gnu::noinline]] BlockEnd takeEveryCell(const TestedLoop &loop, RingOutput &out, Progress &p,
                                         int32_t limit) {
  // The tables in locals: the cells written could otherwise be taken as
  // changing them.
  const TestedOutcomes &o = *loop.outcomes;
  const uint16_t *const secondCases = o.secondCases.data();
  const TestedOutcomes::Outcome *const outcomes = o.outcomes.data();
  const Cell *const window = loop.window;
  Cell *const sink = out.cells();
  Cell *to = sink + out.collected();
  if (to == sink)
    sink[-1] = static_cast<Cell>(out.ringNewest());
  const Cell *at = window + p.at;
  const Cell *const first = at;
  const Cell *const last = window + limit;
  // The count of work with the cells taken added back.
  int32_t biased = p.countdown + p.at;
  const Cell *examined = at;
  const TestedOutcomes::Outcome *won = nullptr;
  while (at < last) {
    const Cell c = at[0];
    const TestedOutcomes::First f = o.firsts[c];
    const TestedOutcomes::Outcome &r =
        outcomes[static_cast<size_t>(f.outcomes) +
                 secondCases[static_cast<size_t>(f.seconds + at[1])] + o.beforeOf[to[-1]] +
                 o.classOf[at[2]]];
    // Mostly the cell itself: a branch, whose prediction lets the next
    // position's test of the newest cell go on before this outcome is read.
    const uint64_t cells = r.won >= 0 ? r.cells : uint64_t{c};
    std::memcpy(to, &cells, sizeof cells);
    examined = at;
    ++to;
    if (__builtin_expect(r.emitted != 1, 0))
      to += r.emitted - 1;
    ++at;
    if (__builtin_expect(r.advance != 1, 0))
      at += r.advance - 1;
    biased -= r.excess;
    if (r.won >= 0)
      won = &r;
  }
  out.settle(static_cast<int32_t>(to - sink));
  p.at = static_cast<int32_t>(at - window);
  p.countdown = biased - p.at;
  if (at > first)
    p.cell = *examined; // of the position last looked at
  if (won)
    p.lastWon = &loop.index.plains()[won->won];
  return BlockEnd::Taken;
}

// Puts the progress of a run that took positions back into the state,
// with the match record as the group trial leaves it for the last winner.
void keepProgress(EngineState &s, const RingOutput &out, const Progress &p) {
  s.inputCursor = p.at;
  out.store(s);
  s.progressCountdown = p.countdown;
  s.match.cell = p.cell;
  s.match.foldedCell = p.cell;
  if (p.lastWon)
    noteWinner(s, s.activeGroups[0], *p.lastWon);
}

// The most work one position of a block counts (a tested group has no
// incr words); with every trial worked out, the most that one of them
// counts (a position taken alone checks its own).
int32_t mostChargedInABlock(const CandidateIndex::PlainLimits &limits, const TestedClasses &classes,
                            const TestedOutcomes &outcomes) {
  int64_t most = mostChargedPerPosition(limits, classes.longest, 0);
  if (outcomes.complete)
    most = std::min<int64_t>(most, 1 + limits.endfileLed + outcomes.mostWork);
  return static_cast<int32_t>(std::min<int64_t>(most, INT32_MAX));
}

} // namespace

void setTestedRunsForTesting(bool on) { testedRuns = on; }

bool testedRunPossible(const EngineState &s) { return testedGroup(s) != nullptr; }

bool runTestedChanges(EngineState &s) {
  const CandidateIndex::Group *entry = testedGroup(s);
  if (!entry)
    return false;
  const CandidateIndex::PlainLimits &limits = entry->plainLimits;
  TestedClasses classes;
  if (!classes.make(s, limits.testedStores) || s.progressCountdown <= 1)
    return false;
  const int32_t emits = std::max(limits.mostEmitted, 1);
  TestedOutcomes &outcomes = s.candidates.testedOutcomes();
  const CandidateIndex::View index = s.candidates.view();
  const TestedLoop loop{index,
                        index.directFirsts(*entry),
                        s.code.data(),
                        s.inputWindow.data(),
                        s.firstCharSet.data(),
                        s.inputEnd,
                        1 + limits.endfileLed,
                        &outcomes};
  const int32_t group = s.activeGroups[0];
  if (!outcomesFit(outcomes, group, loop.starts, classes, limits.testedStores.size()))
    makeOutcomes(outcomes, loop, classes, limits.testedStores.size(), group);
  const int32_t charge = mostChargedInABlock(limits, classes, outcomes);
  RingOutput out(s);
  // The trial compares the four cells after the first: the last positions
  // of the input are left to the other ways.
  const int32_t stop = s.endOfInput ? s.inputEnd - 4 : windowStop(s);
  const int32_t from = s.inputCursor;
  Progress p{from, s.progressCountdown, s.match.cell};
  while (p.at < stop) {
    bool exact = false;
    const int32_t steps = blockSteps(out, s.outputCapacity, p.countdown, charge, emits, exact);
    if (steps == 0)
      break;
    const int32_t limit = std::min(stop, p.at + steps);
    const BlockEnd end = exact || out.newest() < 0
                             ? takeBlock<true>(loop, classes, out, p, p.at + 1)
                         : outcomes.everyCell && out.newest() < 256 &&
                                 cellsBelow256(loop.window + p.at, limit + 2 - p.at)
                             ? takeEveryCell(loop, out, p, limit)
                             : takeBlock<false>(loop, classes, out, p, limit);
    if (end != BlockEnd::Taken)
      break;
  }
  out.pass();
  const bool windowLow = p.at >= windowStop(s) && !s.endOfInput;
  if (p.at == from)
    return windowLow && refillAhead(s);
  keepProgress(s, out, p);
  if (windowLow)
    refillAhead(s);
  return true;
}

} // namespace vel
