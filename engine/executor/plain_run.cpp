// Positions of a plain group taken with the state in locals.
#include "executor/plain_run.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "executor/host_stop.h"
#include "executor/input.h"
#include "executor/matcher.h"
#include "executor/output.h"
#include "executor/stores.h"
#include "executor/tested_run.h"
#include "executor/unmatched_cells.h"
#include "executor/wide_cells.h"
#include "instructions/code_reader.h"
#include "table/packed_cells.h"

namespace vel {
namespace {

thread_local bool plainRuns = true;

// Whether the state lets a position be taken without anything the slow
// way does beyond the group trial, the character words it emits and the
// debug callbacks (followMatch()).
bool plainRunPossible(const EngineState &s) {
  return s.activeGroupCount == 1 && !s.doublebyte && s.outputArea && !s.outputFull &&
         !s.needInput && !s.finished && s.resumePoint == kNoPosition && s.firstCharSetValid &&
         !s.auxPending && !s.hasPendingSecondByte && s.pendingMoveCount == 0 && s.doDepth == 0 &&
         !s.matchedTextValid;
}

// Whether the cells emitted while storing can go into the active store
// in place: a store in range whose room ends inside the area, that the
// first-character set does not depend on (writing it would clear the
// set) and that no test of the group reads (its bitmap would go stale).
bool storeTakesPlainOutput(EngineState &s, const CandidateIndex::StoreList &tested) {
  const int32_t store = s.activeStore;
  return StoreRoom(s, store).open() && !tested.holds(static_cast<int16_t>(store));
}

// The output of the positions taken, collected in order and then passed
// on in blocks, exactly as one cell at a time would be. Without a store
// being stored into the cells go through the back buffer ring into the
// output area: a cell into a full ring passes the oldest one on as one
// byte (13 as 10 outside binary mode), and the caller keeps the area from
// filling (every collected cell makes at most one byte). While storing
// they are written straight into the active store's room (the store
// writer's StoreRoom), which the caller keeps from running out: growing a
// store is left to the slow way.
class StagedOutput {
public:
  static constexpr int32_t kRoom = 2048;

  explicit StagedOutput(EngineState &s)
      : ring_(s.backBuffer.cursor()), area_(s.outputArea), count_(s.outputCount),
        binary_(s.binary) {
    target(s);
  }

  // Collects for the store being stored into now, or for the ring; what
  // was collected before has been passed on and put into the state.
  void target(EngineState &s) {
    store_ = s.activeStore;
    room_ = store_ != 0 ? StoreRoom(s, store_) : StoreRoom();
    sink_ = room_.open() ? room_.next() : staged_;
  }
  int32_t storing() const { return store_; }

  void add(Cell cell) { sink_[collected_++] = cell; }
  // Where the next collected cell goes, for cells written in place and
  // then counted by took().
  Cell *end() const { return sink_ + collected_; }
  void took(int32_t n) { collected_ += n; }
  // How many cells can be written from end() on.
  int32_t writable() const { return store_ != 0 ? room_.left() - collected_ : kRoom - collected_; }
  // Where the next collected cell goes, for a loop that collects cells
  // itself (while the cells go to the ring, with the room the block's
  // steps leave and three cells past it), and the end of what it wrote.
  Cell *collecting() { return sink_ + collected_; }
  void collected(const Cell *end) { collected_ = static_cast<int32_t>(end - sink_); }
  // Adds the first `n` of four packed cells (the first in the low 16
  // bits), writing all four: only while the cells go to the ring (whose
  // staging area has room for the three past its end).
  void addPacked(uint64_t cells, int32_t n) {
    Cell *to = sink_ + collected_;
    for (int k = 0; k < 4; ++k)
      to[k] = static_cast<Cell>(cells >> (16 * k));
    collected_ += n;
  }
  void addAll(const Cell *cells, int32_t n) {
    if (n <= 8) { // most stretches between letters that begin changes
      for (int32_t k = 0; k < n; ++k)
        sink_[collected_ + k] = cells[k];
    } else {
      std::memcpy(sink_ + collected_, cells, sizeof(Cell) * static_cast<size_t>(n));
    }
    collected_ += n;
  }
  // The output cell nearest before the cursor, as a search test sees it:
  // the last collected, else the last of the store being stored into,
  // else the newest in the ring. False when there is none.
  bool newest(Cell &cell) const {
    if (collected_ > 0) {
      cell = sink_[collected_ - 1];
      return true;
    }
    if (!room_.empty()) {
      cell = room_.last();
      return true;
    }
    if (ring_.empty())
      return false;
    cell = ring_.newest();
    return true;
  }
  int32_t collected() const { return collected_; }
  // How many more cells can be collected before the area (of `capacity`
  // bytes) could fill, or the store's room run out.
  int32_t room(int32_t capacity) const {
    if (store_ != 0)
      return room_.left() - collected_;
    return capacity - 1 - count_ - collected_;
  }

  // Inline in the loops: a call here makes the compiler lay out the
  // loop of a group with decisions worse.
  [[gnu::always_inline]] void pass() {
    if (store_ != 0) {
      room_.advance(collected_);
      sink_ += collected_;
      collected_ = 0;
      return;
    }
    int32_t i = 0;
    while (i < collected_ && !ring_.full())
      passOne(staged_[i++]);
    passBlock(staged_ + i, collected_ - i);
    collected_ = 0;
  }

  // Puts what has been passed on into the state; may be called again
  // after more has been passed.
  void store(EngineState &s) {
    if (store_ != 0) {
      room_.commit(s);
      return;
    }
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

  CellRing::Cursor ring_;
  char *area_;
  int32_t count_;
  bool binary_;
  int32_t store_ = 0; // the store being stored into, 0 for none
  StoreRoom room_;
  int32_t collected_ = 0;
  Cell staged_[kRoom + 4];
  Cell *sink_ = staged_; // where collected cells go: staged_, or the store
};

// While a followed run goes, lets the queries of its debug callbacks pass
// on the output collected so far (settleCollectedOutput()), so that the
// run need not pass it on before each callback. The scopes of this thread
// nest as its runs do (a callback may run another table).
class CollectedOutputScope {
public:
  // Out of line: once per run, and the compiler sees the scope's own
  // address kept, not a local's.
  [[gnu::noinline]] CollectedOutputScope(EngineState &s, StagedOutput &out)
      : s_(s), out_(out), outer_(innermost) {
    innermost = this;
  }
  ~CollectedOutputScope() { innermost = outer_; }
  CollectedOutputScope(const CollectedOutputScope &) = delete;
  CollectedOutputScope &operator=(const CollectedOutputScope &) = delete;

  // Passes on what the run of `s` on this thread has collected, if any.
  static void settle(EngineState &s) {
    for (CollectedOutputScope *scope = innermost; scope; scope = scope->outer_) {
      if (&scope->s_ != &s)
        continue;
      scope->out_.pass();
      scope->out_.store(s);
      return;
    }
  }

private:
  static thread_local CollectedOutputScope *innermost;

  EngineState &s_;
  StagedOutput &out_;
  CollectedOutputScope *outer_;
};

thread_local CollectedOutputScope *CollectedOutputScope::innermost = nullptr;

// What a run not followed holds instead of a CollectedOutputScope.
struct NoCollectedOutput {
  NoCollectedOutput(EngineState &, StagedOutput &) {}
};
template <bool kFollowed>
using CollectedOutputOf = std::conditional_t<kFollowed, CollectedOutputScope, NoCollectedOutput>;

// Whether the `rest` code words from `code` equal the cells from `cells`.
bool sameCells(const CodeWord *code, const Cell *cells, int32_t rest) {
  for (int32_t k = 0; k < rest; ++k)
    if (static_cast<Cell>(code[k]) != cells[k])
      return false;
  return true;
}

// A replacement of character words and dup words: dup emits the matched
// cells as they were read, and ends the capitalising of the next letter.
void emitWithDups(StagedOutput &out, const CodeWord *words, int32_t count, const Cell *matched,
                  int32_t matchedLength, bool &capitalise) {
  for (int32_t k = 0; k < count; ++k) {
    if (words[k] == word(Command::Dup)) {
      capitalise = false;
      for (int32_t m = 0; m < matchedLength; ++m)
        out.add(matched[m]);
      continue;
    }
    Cell cell = static_cast<Cell>(words[k]);
    if (capitalise) {
      cell = toUpper(cell);
      capitalise = false;
    }
    out.add(cell);
  }
}

// The stores a group increments, read at the start of a run of
// positions. While it goes none of them grows or moves (an incr that would
// need another digit is the slow way's, and so is growing any store), so
// each stays where it is, with its length. Their writes are noted once, at
// the start (the store writer's noteStoreChanged()): no class of them is
// read or made while the positions are taken.
struct Increments {
  const int16_t *stores = nullptr;
  int32_t count = 0;
  // Only the first `count` entries are set, by make().
  Cell *cells[CandidateIndex::kMostTestedStores];
  int32_t lengths[CandidateIndex::kMostTestedStores];
  int32_t longest = 0;
  int32_t unready = 0; // stores an incr would give another digit

  void make(EngineState &s, const CandidateIndex::StoreList &incremented) {
    stores = incremented.stores;
    count = incremented.size();
    for (int32_t k = 0; k < count; ++k) {
      const std::span<const Cell> held = storeCells(s, stores[k]);
      cells[k] = const_cast<Cell *>(held.data()); // cells of s.storeArea
      lengths[k] = static_cast<int32_t>(held.size());
      longest = std::max(longest, lengths[k]);
      unready += incrementsInPlace(held) ? 0 : 1;
      noteStoreChanged(s, stores[k]);
    }
  }
  // incr of the store in `slot`, in place: its digits go up by one.
  void addOne(int32_t slot) {
    Cell *digits = cells[slot];
    const int32_t length = lengths[slot];
    addOneInPlace(digits, length);
    if (digits[length - 1] == '9' && !incrementsInPlace({digits, static_cast<size_t>(length)}))
      ++unready;
  }
  int32_t slot(CodeWord store) const {
    int32_t k = 0;
    while (stores[k] != store)
      ++k;
    return k;
  }
};

// The work of a replacement's incr words (each counts the cells its store
// holds), or -1 when one of them would need another digit (its store empty
// or all 9s): growing a store is left to the slow way, which may move the
// rooms after it and report an overflow.
int32_t incrementWork(const Increments &increments, const CodeWord *words, int32_t count) {
  int32_t work = 0;
  for (int32_t k = 0; k < count; ++k) {
    if (words[k] == word(Command::Incr)) {
      const int32_t slot = increments.slot(words[k + 1]);
      const int32_t length = increments.lengths[slot];
      if (!incrementsInPlace({increments.cells[slot], static_cast<size_t>(length)}))
        return -1;
      work += length;
    }
    if (words[k] == word(Command::Incr) || words[k] == word(Command::Store))
      ++k;
  }
  return work;
}

// One word of a replacement with commands, from `words[k]`, as the
// interpreter runs it, counting one unit of work: a character word or dup
// emits into `out`; incr changes its store's digits in place and counts
// its cells (incrementWork() has made sure it needs no other digit, and the
// store is not the one collected into); store (the replacement's last
// word) passes what is collected on, starts storing through the store
// writer and collects for that store from then on. Returns the next word's
// index.
[[gnu::always_inline]] inline int32_t runWord(EngineState &s, StagedOutput &out,
                                              Increments &increments, const CodeWord *words,
                                              int32_t k, const Cell *matched, int32_t matchedLength,
                                              bool &capitalise, int32_t &countdown) {
  const CodeWord w = words[k];
  --countdown;
  if (w >= 0) {
    Cell cell = static_cast<Cell>(w);
    if (capitalise) {
      cell = toUpper(cell);
      capitalise = false;
    }
    out.add(cell);
    return k + 1;
  }
  if (w == word(Command::Dup)) {
    capitalise = false;
    for (int32_t m = 0; m < matchedLength; ++m)
      out.add(matched[m]);
    return k + 1;
  }
  const int32_t store = words[k + 1];
  if (w == word(Command::Incr)) {
    const int32_t slot = increments.slot(static_cast<CodeWord>(store));
    countdown -= increments.lengths[slot];
    increments.addOne(slot);
  } else {
    out.pass();
    out.store(s);
    startStoring(s, store, false);
    out.target(s);
  }
  return k + 2;
}

[[gnu::always_inline]] inline void runWords(EngineState &s, StagedOutput &out,
                                            Increments &increments, const CodeWord *words,
                                            int32_t count, const Cell *matched,
                                            int32_t matchedLength, bool &capitalise,
                                            int32_t &countdown) {
  for (int32_t k = 0; k < count;)
    k = runWord(s, out, increments, words, k, matched, matchedLength, capitalise, countdown);
}

// The stores a group's tests name: their class bitmaps (cells below
// 256) and their lengths, the work one test counts.
// Only the entries of the group's stores are set, by make().
struct TestedStores {
  const uint64_t *bits[CandidateIndex::kMostTestedStores];
  int32_t lengths[CandidateIndex::kMostTestedStores];
  int32_t longest = 0;

  // False when a store holds a cell of 256 or above: the slow way then.
  bool make(EngineState &s, const CandidateIndex::StoreList &stores) {
    for (int32_t k = 0; k < stores.size(); ++k) {
      const StoreClass &cls = upToDateStoreClass(s, stores.stores[k]);
      if (cls.highCells)
        return false;
      bits[k] = cls.bits;
      lengths[k] = cls.length;
      longest = std::max(longest, lengths[k]);
    }
    return true;
  }
  bool has(int slot, Cell c) const { return c < 256 && ((bits[slot][c >> 6] >> (c & 63)) & 1); }
};

// What the tests of a change look at: the input after its character
// words, the output cell before the cursor, the stores.
struct TestContext {
  const Cell *window;
  int32_t end;
  bool hasNewest;
  Cell newest;
  const TestedStores *stores;
  int32_t charged = 0; // the work of the store tests made

  bool inStore(int slot, Cell c) {
    charged += stores->lengths[slot];
    return stores->has(slot, c);
  }
  bool nearest(Cell &cell) const {
    if (hasNewest)
      cell = newest;
    return hasNewest;
  }

  // The tests in order, as the search walk makes them, stopping at the
  // first that fails; `p` is the input position after the character words.
  bool pass(const CandidateIndex::Plain &plain, int32_t p) {
    for (int t = 0; t < plain.testCount; ++t) {
      const CandidateIndex::PlainTest &test = plain.tests[t];
      if (!cellTestHolds(test.kind, int{test.slot}, *this, window, p, end))
        return false;
    }
    return true;
  }
};

// The first of the candidates whose search side matches the cells from
// `after`, and how many were tried; null when none matches. `rest` is the
// winner's, taken where it is known without reading the winner, so that
// the next position's search need not wait for it.
struct Trial {
  const CandidateIndex::Plain *won = nullptr;
  int32_t tried = 0;
  int32_t rest = 0;
};
Trial wonBy(const CandidateIndex::Plain &plain, int32_t tried) {
  return {&plain, tried, plain.rest};
}

// firstMatching() in a long list narrowed by the cells after the next,
// with four cells ahead; a change counts as tried with all those before it
// in the whole list, as the slow way walks it. Kept out of line: inlined,
// it makes the compiler lay out the common case worse.
[[gnu::noinline]] Trial narrowedMatching(const CandidateIndex::View &index,
                                         const CandidateIndex::Lookup &whole, const CodeWord *code,
                                         int32_t after, TestContext &tests) {
  const Cell *cells = tests.window + after;
  const int32_t available = tests.end - after;
  const CandidateIndex::Narrowed found = index.narrowed(whole.narrow, cells - 1, available + 1);
  const CandidateIndex::Ahead ahead = CandidateIndex::aheadOf(cells, available);
  for (int32_t base = 0; base < found.count; base += 64) {
    const CandidateIndex::NarrowEntry *entries = found.entries + base;
    uint64_t hits = CandidateIndex::narrowHits(entries, std::min(found.count - base, 64), ahead);
    for (; hits != 0; hits &= hits - 1) {
      const CandidateIndex::NarrowEntry &entry = entries[std::countr_zero(hits)];
      const CandidateIndex::Plain &plain = index.plains()[entry.origin];
      const int32_t compared = entry.from - 1 + entry.held;
      if (entry.decides) {
        if (compared > available)
          continue;
        return {&plain, entry.place + 1, compared};
      }
      if (plain.rest > available ||
          (plain.rest > compared && !sameCells(code + index.changes()[entry.origin] + 1 + compared,
                                               cells + compared, plain.rest - compared)))
        continue;
      if (plain.testCount == 0 || tests.pass(plain, after + plain.rest))
        return wonBy(plain, entry.place + 1);
    }
  }
  return {nullptr, static_cast<int32_t>(whole.changes.size())};
}

// Inlined into the loops that take positions, which it dominates.
[[gnu::always_inline]] inline Trial firstMatching(const CandidateIndex::View &index,
                                                  const CandidateIndex::Lookup &found,
                                                  const CodeWord *code, int32_t after,
                                                  bool packable, TestContext &tests) {
  const int32_t count = static_cast<int32_t>(found.changes.size());
  if (count == 0)
    return {};
  if (found.narrow >= 0 && packable && tests.end - after >= 4)
    return narrowedMatching(index, found, code, after, tests);
  const Cell *cells = tests.window + after;
  const int32_t available = tests.end - after;
  const auto holds = [&](int32_t i) {
    const CandidateIndex::Plain &plain = found.plains[i];
    return plain.testCount == 0 || tests.pass(plain, after + plain.rest);
  };
  if (packable && available >= 4 && count <= 64) {
    // A plain change has as many leading words packed as it has words
    // after its first, up to four: with four cells ahead the packed
    // compare decides, and longer ones compare the rest. All candidates
    // are compared without a branch; the hits are then taken in order.
    const uint64_t ahead = packedCells(cells);
    uint64_t hits = 0;
    for (int32_t i = 0; i < count; ++i) {
      const CandidateIndex::Prefix &prefix = found.prefixes[i];
      hits |= static_cast<uint64_t>(((ahead ^ prefix.cells) & prefix.mask) == 0) << i;
    }
    for (; hits != 0; hits &= hits - 1) {
      const int32_t i = std::countr_zero(hits);
      const CandidateIndex::Plain &plain = found.plains[i];
      if ((plain.rest <= 4 || (plain.rest <= available && sameCells(code + found.changes[i] + 5,
                                                                    cells + 4, plain.rest - 4))) &&
          holds(i))
        return wonBy(plain, i + 1);
    }
    return {nullptr, count};
  }
  for (int32_t i = 0; i < count; ++i) {
    const CandidateIndex::Plain &plain = found.plains[i];
    if (plain.rest <= available && sameCells(code + found.changes[i] + 1, cells, plain.rest) &&
        holds(i))
      return wonBy(plain, i + 1);
  }
  return {nullptr, count};
}

// Refills the window where the match loop would before its next
// position, when the tick it counts there first cannot call the progress
// callback (which may look at the window). Returns whether anything
// changed; when the refill needs input the loop stops there, with the
// tick of that position counted as the loop counts it.
bool refillAhead(EngineState &s) {
  if (s.progressCountdown <= 1)
    return false;
  const int32_t ahead = s.inputEnd - s.inputCursor;
  fillWindow(s);
  if (s.needInput) {
    --s.progressCountdown;
    return true;
  }
  return s.endOfInput || s.inputEnd - s.inputCursor > ahead;
}

// The match record as the group trial leaves it for the change `won`.
void noteWinner(EngineState &s, int32_t group, const CandidateIndex::Plain &won) {
  const MatchSlot winner{won.rest + 1, won.replacement, false};
  s.match.slots[0] = MatchSlot{};
  s.match.slots[1] = winner;
  s.match.winner = winner;
  s.match.matchedLength = winner.length;
  s.matchGroup = group;
}

// The group whose positions a plain run can take, or null when the slow
// way must take the next one.
// Whether the stores a group increments can be written in place while
// its positions are taken: none is the one being stored into (collected
// into) or one the first-character set depends on (writing it would clear
// the set).
bool incrementedStoresFree(const EngineState &s, const CandidateIndex::StoreList &incremented) {
  for (const int16_t store : incremented)
    if (store == s.activeStore || s.firstCharStores[static_cast<size_t>(store)])
      return false;
  return true;
}

const CandidateIndex::Group *plainRunGroup(EngineState &s) {
  if (!plainRuns || !plainRunPossible(s))
    return nullptr;
  const CandidateIndex::Group *entry = s.candidates.plainGroup(s.activeGroups[0]);
  if (!entry)
    return nullptr;
  const CandidateIndex::PlainLimits &limits = entry->plainLimits;
  // The tests look at single cells, which UTF-8 mode makes characters.
  if (limits.mostStoreTests > 0 && s.utf8)
    return nullptr;
  if (s.activeStore != 0 && !storeTakesPlainOutput(s, limits.testedStores))
    return nullptr;
  return entry;
}

// The most work one position counts: its tick, every candidate with its
// store tests, every change led by endfile, every word of the replacement
// and the cells of the stores its incr words increment (`longestIncremented`
// cells at most each: while positions are taken no incremented store grows).
int64_t mostChargedPerPosition(const CandidateIndex::PlainLimits &limits,
                               const TestedStores &stores, int32_t longestIncremented) {
  return 1 + int64_t{limits.longestList} * (1 + int64_t{limits.mostStoreTests} * stores.longest) +
         limits.endfileLed + limits.longestReplacement +
         int64_t{limits.mostIncrements} * longestIncremented;
}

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

// The position beyond which the match loop refills the window first.
int32_t windowStop(const EngineState &s) {
  return s.endOfInput ? s.inputEnd : s.inputEnd - s.windowMinimum + 1;
}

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

void keepProgress(EngineState &s, StagedOutput &out, const PlainProgress &p, int32_t group);

// What the debug callbacks of a plain run are called with: the handle
// being processed (the active one) and the group whose match they report.
struct Followed {
  TableHandle handle;
  int32_t group;
};

// Calls a debug callback with what the queries read as the slow way has
// it there: the cursor after the match, the matched length, the line, and
// the output so far, which is passed on only where a query reads it
// (CollectedOutputScope): at every match it would cost more than the rest
// of the match. The rest of the progress (the counts, the pending capital,
// the match record), which only the run reads, stays in the locals while
// the run goes on; a 0 result writes it back and stops the run where the
// slow way stops it, the replacement to resume at its word `resumeAt`.
[[gnu::always_inline]] inline void callWithStateKept(EngineState &s, StagedOutput &out,
                                                     const PlainProgress &p,
                                                     const Followed &followed,
                                                     VelDebugCallback callback, int32_t line,
                                                     int32_t resumeAt) {
  s.inputCursor = p.at;
  s.match.matchedLength = p.lastWon->rest + 1;
  s.currentLine = line;
  if (callback(followed.handle, line) != 0)
    return;
  out.pass();
  keepProgress(s, out, p, followed.group);
  stopForHost(s, resumeAt);
}

// The words of a replacement that reaches other lines, one at a time as
// the interpreter walks them: before each, the line callback when its line
// is not the one last reported (a command's parameter is no word of its
// own); each word counts one unit of work.
[[gnu::noinline]] void emitAcrossLines(EngineState &s, StagedOutput &out,
                                       const CandidateIndex::Plain &won, const Followed &followed,
                                       Increments &increments, PlainProgress &p,
                                       const Cell *matched) {
  const CodeWord *words = s.code.data() + won.replacement;
  for (int32_t k = 0; k < won.replacementLength;) {
    const int32_t line = lineOfPosition(s.lineTable, won.replacement + k);
    if (line != s.currentLine)
      callWithStateKept(s, out, p, followed, s.lineCallback, line, won.replacement + k);
    k = runWord(s, out, increments, words, k, matched, won.rest + 1, p.capitalise, p.countdown);
  }
}

// The debug callbacks of a match the plain run has found (the cursor and
// counts in `p` are those after the group trial): the match callback with
// the replacement's line, then the line callback where the replacement's
// words reach a line other than the one last reported. True when the
// words have been emitted here (and `p` counts them), false when the
// caller emits them.
[[gnu::always_inline]] inline bool followMatch(EngineState &s, StagedOutput &out,
                                               const CandidateIndex::Plain &won,
                                               const Followed &followed, Increments &increments,
                                               PlainProgress &p, const Cell *matched) {
  if (s.matchCallback)
    callWithStateKept(s, out, p, followed, s.matchCallback, won.line, won.replacement);
  if (!s.lineCallback || won.replacementLength == 0)
    return false;
  if (!won.wordsOnOneLine) {
    emitAcrossLines(s, out, won, followed, increments, p, matched);
    return true;
  }
  if (won.line != s.currentLine)
    callWithStateKept(s, out, p, followed, s.lineCallback, won.line, won.replacement);
  return false;
}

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

// The debug callbacks of a match taken by takeDecidedRun(), whose words
// are packed character words on one line: as followMatch() makes them,
// with `p` the progress after the group trial.
[[gnu::always_inline]] inline void followDecided(EngineState &s, StagedOutput &out,
                                                 const Followed &followed,
                                                 const CandidateIndex::Plain &won,
                                                 const PlainProgress &p) {
  if (s.matchCallback)
    callWithStateKept(s, out, p, followed, s.matchCallback, won.line, won.replacement);
  if (s.lineCallback && won.replacementLength != 0 && won.line != s.currentLine)
    callWithStateKept(s, out, p, followed, s.lineCallback, won.line, won.replacement);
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
    const Cell second = loop.window[at + 1];
    if (cell >= 256 || second >= 256) [[unlikely]]
      break;
    const CandidateIndex::DirectFirst &d = loop.firsts[cell];
    if (d.alwaysFirst >= 0) [[unlikely]]
      break;
    const CandidateIndex::ListRange &list = d.seconds < 0 ? d.whole : seconds[d.seconds + second];
    const int32_t count = list.end - list.begin;
    if (list.narrow < 0) {
      const int32_t i = shortListWinner(loop, list, at);
      if (i == kTakenSlowly) [[unlikely]]
        break;
      if (i < 0) {
        // The position and every change of the list tried (none when the
        // list is empty).
        countdown -= 1 + count + loop.endfileLed;
        *to++ = cell;
        --left;
        last = at++;
        continue;
      }
      const CandidateIndex::NarrowWin &win = loop.index.winAt(list.begin + i);
      for (int k = 0; k < 4; ++k)
        to[k] = static_cast<Cell>(win.cells[0] >> (16 * k));
      if (win.count > 4)
        for (int k = 0; k < 4; ++k)
          to[4 + k] = static_cast<Cell>(win.cells[1] >> (16 * k));
      to += win.count;
      // The position, the changes tried and each replacement word.
      countdown -= 1 + i + 1 + loop.endfileLed + win.count;
      lastWon = &loop.index.plainAt(list.begin + i);
      --left;
      last = at;
      at += win.rest + 1;
      continue;
    }
    const CandidateIndex::Narrowed found =
        loop.index.narrowed(list.narrow, loop.window + at, loop.end - at);
    if (found.count > 64) [[unlikely]]
      break;
    const CandidateIndex::Ahead ahead =
        CandidateIndex::aheadOf(loop.window + at + 1, loop.end - at - 1);
    const uint64_t hits = CandidateIndex::narrowHits(found.entries, found.count, ahead);
    if (hits == 0) {
      // The position and every change of the whole list tried.
      countdown -= 1 + (list.end - list.begin) + loop.endfileLed;
      *to++ = cell;
      --left;
      last = at++;
      continue;
    }
    const CandidateIndex::NarrowEntry &entry = found.entries[std::countr_zero(hits)];
    if (!entry.decides) [[unlikely]]
      break;
    const CandidateIndex::NarrowWin &win = loop.index.winOf(entry);
    if (win.count < 0) [[unlikely]]
      break;
    for (int k = 0; k < 4; ++k)
      to[k] = static_cast<Cell>(win.cells[0] >> (16 * k));
    if (win.count > 4)
      for (int k = 0; k < 4; ++k)
        to[4 + k] = static_cast<Cell>(win.cells[1] >> (16 * k));
    to += win.count;
    // The position, the changes tried and each replacement word.
    countdown -= 1 + entry.place + 1 + loop.endfileLed + win.count;
    lastWon = &loop.index.plainAt(entry.origin);
    --left;
    last = at;
    at += entry.from + entry.held; // the cells compared and the first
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

// A replacement of character words alone, the first capitalised where
// the match asks for it.
[[gnu::always_inline]] inline void emitCharacters(StagedOutput &out, const CodeWord *words,
                                                  int32_t count, bool &capitalise) {
  if (count == 0)
    return;
  out.add(capitalise ? toUpper(static_cast<Cell>(words[0])) : static_cast<Cell>(words[0]));
  capitalise = false;
  for (int32_t k = 1; k < count; ++k)
    out.add(static_cast<Cell>(words[k]));
}

// The debug callbacks of the match `won` taken at `matchedFrom` (the
// progress is that after the group trial). True when they emitted its
// words too.
[[gnu::always_inline]] inline bool followTaken(EngineState &s, const PlainLoop &loop,
                                               StagedOutput &out, Increments &increments,
                                               PlainProgress &p, const CandidateIndex::Plain &won,
                                               int32_t matchedFrom) {
  PlainProgress now{p.at, p.countdown, p.capitalise, p.cell, p.folded, &won};
  const bool emitted =
      followMatch(s, out, won, loop.followed, increments, now, loop.window + matchedFrom);
  p.capitalise = now.capitalise;
  p.countdown = now.countdown;
  return emitted;
}

// The tests of a change of one search word at a first cell, made as the
// group trial makes them: the output cell nearest before the position,
// the stores, and the work of the store tests made.
struct FirstCellTests {
  const TestedStores &stores;
  bool hasNewest;
  Cell newest;
  int32_t charged = 0;

  bool inStore(int slot, Cell c) {
    charged += stores.lengths[slot];
    return stores.has(slot, c);
  }
  bool nearest(Cell &cell) const {
    if (hasNewest)
      cell = newest;
    return hasNewest;
  }
  bool pass(const CandidateIndex::Plain &plain, const Cell *window, int32_t after, int32_t end) {
    for (int t = 0; t < plain.testCount; ++t) {
      const CandidateIndex::PlainTest &test = plain.tests[t];
      if (!cellTestHolds(test.kind, int{test.slot}, *this, window, after, end))
        return false;
    }
    return true;
  }
};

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
  const CandidateIndex::PlainLimits &limits = groupEntry.plainLimits;
  const WideBytes bytes(s.firstCharBytes, s.firstCharByteCount);
  const int32_t byteCount = s.firstCharByteCount;
  // Past the set's count the bytes are left from an earlier set: a first
  // cell is found among the first `byteCount`, or handed on.
  const std::array<uint8_t, 4> firstBytes = s.firstCharBytes;
  FirstCellPlan *const plans = keptPlans(s, loop, stores, increments);
  const Cell *window = loop.window;
  // The progress's cell is that of the last position taken, set where the
  // positions are handed back (keepCell()).
  PlainProgress p = progress;
  while (p.at < loop.stop) {
    if (out.collected() + loop.emits > StagedOutput::kRoom)
      out.pass();
    // While storing, the positions the progress count allows bound the
    // block, and the store's room, which store words that empty the store
    // make larger again; the block is empty where positionsBeforeLooking()
    // would give none.
    const int32_t storing = out.storing();
    const int32_t countLimit =
        storing != 0 ? p.at + positionsWithin(p.countdown - 1, loop.charge, loop.stop - p.at) : 0;
    // The wide copy writes up to kCells - 1 cells past a stretch: where the
    // room leaves that much past the block's cells (`slack`), it need not
    // look at the room for each stretch.
    bool slack = false;
    const auto storeLimit = [&](int32_t from) {
      const int32_t room = std::min(out.writable(), StagedOutput::kRoom - out.collected());
      slack = room - WideBytes::kCells >= loop.emits;
      const int32_t cells = slack ? room - WideBytes::kCells : room;
      return std::min(countLimit, from + (loop.emits == 1 ? cells : cells / loop.emits));
    };
    int32_t limit = loop.stop;
    if (storing != 0) {
      limit = std::min(limit, storeLimit(p.at));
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
    // The block's cells are written from `sink` on, its position and count
    // kept in locals and put into `out` and `p` where those are used.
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
      const int32_t next = byteCount <= 2 ? bytes.copyStretch<2>(window, at, limit, end, sink)
                                          : bytes.copyStretch<4>(window, at, limit, end, sink);
      sink += next - at;
      countdown -= next - at; // each position
      at = next;
      if (at == limit)
        break;
      const Cell cell = window[at];
      // A cell of 256 or above whose low byte begins changes is none of the
      // bytes: its plan, the fifth, is never made.
      const int32_t k = cell == firstBytes[0]   ? 0
                        : cell == firstBytes[1] ? 1
                        : cell == firstBytes[2] ? 2
                        : cell == firstBytes[3] ? 3
                                                : 4;
      FirstCellPlan &plan = plans[k];
      if (plan.state != FirstCellPlan::State::Ready) {
        if (plan.state == FirstCellPlan::State::Unknown && k < byteCount && cell < 256)
          makePlan(loop, stores, increments, cell, plan);
        if (plan.state != FirstCellPlan::State::Ready || k >= byteCount ||
            firstBytes[static_cast<size_t>(k)] != cell) {
          sync();
          keepCell(p, window, progress);
          return true;
        }
      }
      // The group trial: the candidates' tests in order.
      const FirstCellPlan::Choice *won = nullptr;
      int32_t work = 0; // the position's
      if (plan.byNewest) {
        const bool hasNewest = sink != blockStart || hasBefore;
        const Cell newest = sink != blockStart ? sink[-1] : before;
        const int32_t kind = !plan.tested || !hasNewest      ? FirstCellPlan::kNothing
                             : stores.has(plan.slot, newest) ? FirstCellPlan::kInStore
                                                             : FirstCellPlan::kOutside;
        const FirstCellPlan::Outcome &outcome = plan.outcomes[kind];
        won = outcome.won >= 0 ? &plan.choices[outcome.won] : nullptr;
        work = outcome.work;
      } else {
        sync();
        FirstCellTests tests{stores, false, 0};
        if (loop.storeTests)
          tests.hasNewest = out.newest(tests.newest);
        int32_t tried = 0;
        while (tried < plan.count) {
          const FirstCellPlan::Choice &choice = plan.choices[tried++];
          const CandidateIndex::Plain &plain = *choice.plain;
          if (plain.testCount == 0 || tests.pass(plain, window, at + 1, loop.end)) {
            won = &choice;
            break;
          }
        }
        // The position, the changes tried and their store tests.
        work = 1 + tried + loop.endfileLed + tests.charged + (won ? won->work : 0);
      }
      if (won && won->increments > 0 && increments.unready > 0) {
        sync();
        keepCell(p, window, progress);
        return true;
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
      if (out.storing() == storing) {
        limit = storeLimit(at);
        sink = out.end();
        counted = sink;
        blockStart = sink;
        writableEnd = sink + out.writable();
        hasBefore = out.newest(before);
        continue;
      }
      // Another store is collected into: as in takeCommandPositions().
      if (!s.firstCharSetValid || !storeTakesPlainOutput(s, limits.testedStores) ||
          limits.incremented.holds(static_cast<int16_t>(s.activeStore))) {
        keepCell(p, window, progress);
        return false;
      }
      break;
    }
    sync();
  }
  keepCell(p, window, progress);
  return true;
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

// takePlainPositions() with a debug callback set, out of line: the loops
// without it are laid out better alone.
template <bool kDecided>
[[gnu::noinline]] void takeFollowedPositions(EngineState &s, int32_t group,
                                             const CandidateIndex::Group &groupEntry,
                                             const TestedStores &stores, int32_t charge,
                                             StagedOutput &out, PlainProgress &progress) {
  takePlainPositions<true, kDecided>(s, group, groupEntry, stores, charge, out, progress, 0);
}

// Puts the progress of a plain run that took positions back into the state.
void keepProgress(EngineState &s, StagedOutput &out, const PlainProgress &p, int32_t group) {
  s.inputCursor = p.at;
  out.store(s);
  s.progressCountdown = p.countdown;
  s.capitaliseNext = p.capitalise;
  s.match.cell = p.cell;
  s.match.foldedCell = p.folded;
  if (p.lastWon)
    noteWinner(s, group, *p.lastWon);
}

} // namespace

void settleCollectedOutput(EngineState &s) { CollectedOutputScope::settle(s); }

void setPlainRunsForTesting(bool on) {
  plainRuns = on;
  setTestedRunsForTesting(on);
  setNarrowedTrialsForTesting(on);
}

namespace {

// Whether the one active group has decisions (and so neither tests nor
// commands): its positions take a loop of their own.
bool decidedGroupActive(const EngineState &s) {
  if (s.activeGroupCount != 1)
    return false;
  const CandidateIndex::Group *entry = s.candidates.plainGroup(s.activeGroups[0]);
  return entry && entry->decisions >= 0;
}

// runPlainChanges() for the groups decidedGroupActive() tells, and for
// the others; two functions, so that each loop is laid out on its own.
template <bool kDecided> [[gnu::noinline]] bool runPlainGroup(EngineState &s) {
  const CandidateIndex::Group *entry = plainRunGroup(s);
  if (!entry)
    return false;
  const int32_t group = s.activeGroups[0];
  TestedStores stores;
  if (!stores.make(s, entry->plainLimits.testedStores))
    return false;
  if (!incrementedStoresFree(s, entry->plainLimits.incremented))
    return false;
  Increments increments;
  increments.make(s, entry->plainLimits.incremented);
  // One position counts at most this much work and emits at most
  // mostEmitted cells.
  const int64_t mostCharged = std::min<int64_t>(
      mostChargedPerPosition(entry->plainLimits, stores, increments.longest), INT32_MAX);
  if (s.progressCountdown <= 1)
    return false;
  const CandidateIndex::Group groupEntry = *entry;
  StagedOutput out(s);
  const int32_t from = s.inputCursor;
  PlainProgress progress{from, s.progressCountdown, s.capitaliseNext, s.match.cell,
                         s.match.foldedCell};
  const int32_t charge = static_cast<int32_t>(mostCharged);
  const bool followed = s.matchCallback || s.lineCallback;
  if constexpr (kDecided) {
    if (followed)
      takeFollowedPositions<true>(s, group, groupEntry, stores, charge, out, progress);
    else
      takePlainPositions<false, true>(s, group, groupEntry, stores, charge, out, progress, 0);
  } else if (groupEntry.plainLimits.commands) {
    if (followed)
      takeCommandPositions<true>(s, group, groupEntry, stores, increments, charge, out, progress);
    else
      takeCommandPositions<false>(s, group, groupEntry, stores, increments, charge, out, progress);
  } else if (followed) {
    takeFollowedPositions<false>(s, group, groupEntry, stores, charge, out, progress);
  } else {
    // A group with narrowed lists takes most positions by
    // takeNarrowedPositions(), and each it stops at here.
    const bool narrowed =
        groupEntry.narrowRuns && groupEntry.direct >= 0 && out.storing() == 0 && !s.caseless;
    int32_t stop = windowStop(s);
    for (;;) {
      if (narrowed) {
        takeNarrowedPositions(s, group, groupEntry, stores, charge, out, progress);
        stop = std::min(progress.at + 1, windowStop(s));
      }
      const int32_t at = progress.at;
      takePlainPositions<false>(s, group, groupEntry, stores, charge, out, progress, stop);
      if (!narrowed || progress.at == at || progress.at >= windowStop(s))
        break;
    }
  }
  out.pass();
  const bool windowLow = progress.at >= windowStop(s) && !s.endOfInput;
  if (progress.at == from)
    return windowLow && refillAhead(s);
  keepProgress(s, out, progress, group);
  if (windowLow)
    refillAhead(s);
  return true;
}

} // namespace

bool runPlainChanges(EngineState &s) {
  return decidedGroupActive(s) ? runPlainGroup<true>(s) : runPlainGroup<false>(s);
}

} // namespace vel
