// The group trials of a plain group whose changes test the cells around a
// match, worked out in advance for every case that can arise: a trial
// then is a few table reads. A position's trial depends on its first cell,
// its second cell, the output cell before it and the cell after the
// second, and the last three only through their membership in the stores
// the group tests; the cells are sorted into classes of equal membership.
// Made by the tested loop (executor/tested_run.cpp) from the candidate
// index and the stores' class bitmaps, and kept with the index while those
// stay the same. Only the executor reads them, but they live here, in the
// table layer: the index that keeps them is part of the state a table
// handle saves, and a layer holds nothing of the layers above it. Entry
// point: TestedOutcomes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vel {

struct TestedOutcomes {
  static constexpr int32_t kMostStores = 16;
  static constexpr int32_t kMostClasses = 16;

  // A trial's result: the work it counts for its changes tried and their
  // store tests, and the winner (its entry in the index's lists), -1 for
  // none. With it, for a loop that takes every position alike: the cells
  // the winner emits (up to four, packed as the index packs cells, the
  // first in the low 16 bits), how many, how many cells the position
  // takes, and the work of the whole position less that many (0 for a
  // position whose cell begins no change).
  struct Outcome {
    uint64_t cells = 0;
    int32_t work = 0;
    int32_t won = -1;
    int32_t excess = 0;
    uint8_t emitted = 1;
    uint8_t advance = 1;
  };
  // A first cell's part of the tables: its 256 second-cell entries from
  // `seconds` in `secondCases`, its outcomes from `outcomes`; -1 where the
  // first cell's trials are not worked out.
  struct First {
    int32_t seconds = -1;
    int32_t outcomes = 0;
  };

  // What the tables were made from: the group, its first-character set
  // and its stores' bitmaps and lengths; `made` false before the first
  // making.
  bool made = false;
  int32_t group = 0;
  bool starts[256] = {};
  int32_t storeCount = 0;
  uint64_t bits[kMostStores][4] = {};
  int32_t lengths[kMostStores] = {};

  // The class of each cell below 256 and at 256 that of every cell from
  // there (class 0: in none of the stores), and the number of classes.
  uint8_t classOf[257] = {};
  // The class times the number of classes, the class's part of the
  // outcome's place as the cell before the position.
  uint8_t beforeOf[257] = {};
  int32_t classes = 0;
  std::array<First, 256> firsts{};
  // Whether the trials of every first cell are worked out, and the most
  // work one of them counts with its winner's replacement words; whether
  // besides every cell has its entry (a cell that begins no change one
  // outcome of all classes) and no winner emits more than four cells, nor
  // a cell of 256 or above.
  bool complete = false;
  int32_t mostWork = 0;
  bool everyCell = false;
  // Per first cell worked out, the case of each second cell (the list it
  // leads to, which candidates its cell matches and its class, numbered
  // densely) times the square of the number of classes: the case's part
  // of the outcome's place.
  std::vector<uint16_t> secondCases;
  // Per first cell, the outcome of each second-cell case, class of the
  // output cell before the position and class of the cell after the
  // second: (case * classes + before) * classes + after.
  std::vector<Outcome> outcomes;
};

} // namespace vel
