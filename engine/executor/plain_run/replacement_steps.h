// The replacement words a plain run runs itself: character words, dup,
// incr of a store in place and a last store word. A part of the plain run (executor/plain_run.cpp),
// the one file that includes it.
#pragma once

#ifndef VELORA_PLAIN_RUN_PARTS
#error "a part of executor/plain_run.cpp, included by it alone"
#endif

#include <algorithm>

#include "executor/plain_run/staged_output.h"
#include "executor/stores.h"
#include "instructions/code_reader.h"

namespace vel {
namespace {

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

} // namespace
} // namespace vel
