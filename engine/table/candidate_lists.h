// The candidate lists of the index: the character-led changes of each
// group in runs by first search word and, within a long run, in lists by
// second search word, each change in a list with its leading words packed
// (Prefix) and its plain form (Plain), the form the fast loops take. A
// change whose second search word is a command (or that ends after one
// word) can match whatever the second cell is, so it stands in every list
// of its run, at its place in the order.
//
// Entry points: CandidateLists::addRun() for each run of a group, then
// addPrefixes() and addPlains() once all are added.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "instructions/commands.h"
#include "table/search_form.h"

namespace vel {

struct EngineState;

struct CandidateLists {
  // The character words a change's search side begins with after its first
  // word, up to four, packed as cells (the first in the low 16 bits), so
  // that a change the input rules out is passed over with one compare.
  struct Prefix {
    uint64_t cells = 0;
    uint64_t mask = 0; // the low 16 bits of each of the `count` cells
    int32_t count = 0;
  };

  // Four bytes, so that a Plain with its tests and the line positions of
  // the debug callbacks stays small.
  struct PlainTest {
    CellTest kind = CellTest::Prec;
    uint8_t slot = 0; // the store's place in its group's testedStores
    int16_t store = 0;
  };

  // A change the match loop can take the fast way, made from its search
  // form: character words, then at most kMostTests tests of one cell.
  // `rest` is the number of character words after the first, -1 for any
  // other change. A replacement of character words, dup words, incr of
  // stores in range (each store once) and a store of a store in range as
  // its last word (`plainReplacement`) is run by the fast way itself; a
  // group with any other is left to the slow way.
  struct Plain {
    static constexpr int kMostTests = 3;

    int32_t rest = -1;
    int32_t replacement = 0;       // position of the first replacement word
    int32_t replacementLength = 0; // words
    int32_t emitted = 0;           // cells the replacement emits
    uint8_t testCount = 0;
    bool dups = false;             // the replacement has dup, incr or store words
    bool plainReplacement = false; // character words, dup, incr and a last store
    // For the debug callbacks: the table line of the replacement position
    // (what the match callback reports), and whether every word of the
    // replacement lies on it (else the line callback follows the words).
    bool wordsOnOneLine = true;
    int32_t line = 0;
    PlainTest tests[kMostTests];
  };

  // Code positions of the first search words of the changes to try, in
  // order, with their prefixes and plain forms; `indexed` is false when the
  // group has no index, and the caller walks the group itself.
  struct Lookup {
    bool indexed = false;
    std::span<const int32_t> changes;
    const Prefix *prefixes = nullptr; // one per change of `changes`
    const Plain *plains = nullptr;    // one per change of `changes`
    int32_t narrow = -1;              // into the narrowing levels, for a long list
  };

  struct SecondList {
    CodeWord second;
    int32_t begin, end; // into changes
  };

  struct Run {
    CodeWord first;
    int32_t begin, end;       // the whole run, into changes
    int32_t anyBegin, anyEnd; // the changes whose second word is no character
    int32_t secondBegin = 0;  // into seconds, sorted by second word; none
    int32_t secondEnd = 0;    //   when the run is walked whole
    int32_t secondTable = -1; // into secondTables: 256 list numbers, -1 none
  };

  // A stretch of changes; a long one with a narrowing table.
  struct ListRange {
    int32_t begin = 0, end = 0;
    int32_t narrow = -1; // into the narrowing levels
  };

  // A run's lists repeat its changes of any second word once per distinct
  // second word (and a narrowed list its short changes once per key). Past
  // this many entries per change of the run (the list) the lists are not
  // made and the run (the list) is walked whole, so memory stays linear.
  static constexpr int32_t kMostListEntriesPerChange = 8;

  std::vector<Run> runs;
  std::vector<int32_t> lowRuns;
  std::vector<SecondList> seconds;
  std::vector<int32_t> secondTables;
  std::vector<int32_t> changes;
  std::vector<Prefix> prefixes; // one per entry of changes
  std::vector<Plain> plains;    // one per entry of changes

  // Adds the run of change list entries [from, to), which share `first`.
  void addRun(const EngineState &state, CodeWord first, int32_t from, int32_t to);
  // The prefixes of every entry of changes.
  void addPrefixes(const EngineState &state);
  // The plain forms of every entry of changes, each change's made once, at
  // its first entry, whose place `plainOf` gives by code position.
  void addPlains(const EngineState &state, const SearchForms &forms, std::vector<int32_t> &plainOf);

  Lookup listed(int32_t begin, int32_t end) const {
    return {true,
            std::span<const int32_t>(changes.data() + begin, static_cast<size_t>(end - begin)),
            prefixes.data() + begin, plains.data() + begin};
  }
  // The list of `run` for a second cell its table does not cover.
  Lookup bySecondWord(const Run &run, uint16_t second) const;

  size_t bytes() const;
  void clear();
};

// The plain form of the change whose first search word is at `pos`, made
// from its search form: character words, then the tests of one cell.
CandidateLists::Plain plainChange(const EngineState &state, const SearchForms &forms, int32_t pos);

} // namespace vel
