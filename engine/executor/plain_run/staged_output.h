// The output of a plain run's positions: collected in order, passed on in
// blocks through the back buffer ring or straight into the room of the
// store being stored into, and settled where a debug callback's query
// reads it. A part of the plain run (executor/plain_run.cpp), the
// one file that includes it.
#pragma once

#ifndef VELORA_PLAIN_RUN_PARTS
#error "a part of executor/plain_run.cpp, included by it alone"
#endif

#include <cstring>
#include <type_traits>

#include "executor/output.h"
#include "executor/stores.h"
#include "table/engine_state.h"

namespace vel {
namespace {

// Whether the cells emitted while storing can go into the active store
// in place: a store in range whose room ends inside the area, that the
// first-character set does not depend on (writing it would clear the
// set) and that no test of the group reads (its bitmap would go stale).
// Out of line: asked once per run and after a store word, and inlined it
// lays out the loop of a group with decisions worse.
[[gnu::noinline]] bool storeTakesPlainOutput(EngineState &s,
                                             const CandidateIndex::StoreList &tested) {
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

// Whether the store a store word has just made the one collected into can
// take the output of the positions after it as the first store did: the
// first-character set still stands, the store takes output in place, and
// no replacement of the group increments it.
inline bool storeTakesFurtherOutput(EngineState &s, const CandidateIndex::PlainLimits &limits) {
  return s.firstCharSetValid && storeTakesPlainOutput(s, limits.testedStores) &&
         !limits.incremented.holds(static_cast<int16_t>(s.activeStore));
}

} // namespace
} // namespace vel
