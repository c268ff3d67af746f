// A group's entry in the candidate index: its stretch of the change list,
// where its runs and tables are, and for a group of plain changes alone
// the bounds the fast loops count with and which of them may take it.
#pragma once

#include <cstdint>

#include "table/store_list.h"

namespace vel {

// What a group of plain changes alone bounds: the longest candidate
// list, the most words of a plain replacement and the most cells it
// emits, the most store tests of a change, and the stores tested; and
// the changes led by endfile, each counted as tried at every group trial
// (they cannot match where a cell is ahead).
struct PlainLimits {
  int32_t longestList = 0;
  int32_t endfileLed = 0;
  int32_t longestReplacement = 0;
  int32_t mostEmitted = 0;
  int32_t mostStoreTests = 0; // a wd tests its store twice
  StoreList testedStores;
  // The stores the replacements increment, and the most incr words of
  // one replacement; whether any replacement has incr or store words.
  StoreList incremented;
  int32_t mostIncrements = 0;
  bool commands = false;
};

// A group's stretch of the change list, cut to the list: its changes
// from `start`, the command-led ones from `commandStart`, up to `end`.
struct GroupStretch {
  int32_t start = 0, commandStart = 0, end = 0;
};

struct CandidateGroup {
  bool hasRange = false;
  GroupStretch range;
  bool indexed = false;
  int32_t runBegin = 0, runEnd = 0; // into the runs, sorted by first word
  int32_t lowRuns = -1;             // into the low runs: 256 run numbers, -1 none
  bool changeless = false;          // no changes: every cell passes on
  bool plain = false;               // indexed, every character-led change
                                    // plain, every other led by endfile
  bool tested = false;              // plain, of the tested loop's shape
  bool narrowRuns = false;          // plain without commands, with narrowed lists
  PlainLimits plainLimits;
  int32_t direct = -1;    // into the direct tables: 256 entries, -1 none
  int32_t decisions = -1; // into the decision tables, for a group without tests
  int32_t cellMap = -1;   // into the direct tables' cell maps, for a group of
                          // single-cell changes: 256 cells
};

} // namespace vel
