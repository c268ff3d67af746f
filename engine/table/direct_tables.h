// The direct tables of the index: for a group whose first cells are
// tabled, what each first cell below 256 leads to in one lookup, and for a
// run with lists by second cell, the list of each second cell below 256.
// The fast loops find a position's candidates here without a search.
//
// Entry point: DirectTables::add() for a group, once its runs are made.
#pragma once

#include <cstdint>
#include <vector>

#include "instructions/code_format.h"
#include "table/candidate_group.h"
#include "table/candidate_lists.h"

namespace vel {

struct DirectTables {
  // What a first cell below 256 leads to in one lookup: the lists of its
  // run without a second cell and when no second list is kept, and the
  // 256 lists by second cell (into directSeconds), -1 when there are none.
  struct DirectFirst {
    CandidateLists::ListRange whole, any;
    int32_t seconds = -1;
    // The change that wins whatever follows (the run's first, when it has
    // one search word and no test): an index into the lists' changes.
    int32_t alwaysFirst = -1;
  };

  std::vector<DirectFirst> direct;
  std::vector<CandidateLists::ListRange> directSeconds;

  // Gives `group` (whose first cells are tabled) the lists of each first
  // cell, and of each second cell, as one lookup each: sets its `direct`.
  // Past the budget the group keeps its other lookups alone.
  void add(const CandidateLists &lists, CandidateGroup &group);

  // Per group of single-cell changes, the cell each byte becomes: the one
  // cell its change writes, or the byte itself where no change begins
  // with it.
  std::vector<Cell> cellMaps;

  // Gives `group` (with direct tables) a cell map when every change that
  // begins with a byte is one search cell without tests, always the
  // winner there, with a replacement of one character word: sets its
  // `cellMap`.
  void addCellMap(const std::vector<CodeWord> &code, const CandidateLists &lists,
                  CandidateGroup &group);

  size_t bytes() const;
  void clear();
};

} // namespace vel
