// The compiled table: what a compile (or a table copy) writes into the
// engine state and a run only reads. Entry point: struct CompiledTable,
// one part of EngineState (table/engine_state.h); code that needs only the
// table takes it as const CompiledTable&.
//
// Fixed after load, with two exceptions: reinitialisation clears
// predefinedStoreKind (the predefined stores then behave as ordinary
// ones), and VelSetUTF8Encoding and the begin section set utf8.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "instructions/code_format.h"
#include "instructions/table_code.h"
#include "table/candidate_index.h"
#include "table/state_limits.h"

namespace vel {

struct NameEntry {
  std::string name;
  int16_t number = 0;
  uint8_t usage = 0; // 1 referenced, 2 assigned
};

// Names of one kind (stores, switches, groups or defines) in creation order,
// with the next number to try for a new name.
struct NameList {
  std::vector<NameEntry> entries;
  int32_t counter = 1000;
};

// The code words, code end and line table are the TableCode part, which
// the code reader and the disassembler read.
struct CompiledTable : TableCode {
  char tableFileName[kTableNameRoom] = {};
  std::vector<int32_t> changeList; // position of each change's first search word
  // Per define number the code position of its body; per group number
  // its changes in the change list, from groupStart up to groupEnd, the
  // command-led ones from groupCommandStart on. kNoPosition for none.
  std::array<int32_t, kDefineSlots> defineTable{};
  std::array<int32_t, kGroupSlots> groupStart{};
  std::array<int32_t, kGroupSlots> groupCommandStart{};
  std::array<int32_t, kGroupSlots> groupEnd{};
  // The changes to try per group and input cells, derived from the group
  // index at load.
  CandidateIndex candidates;
  NameList names[4]; // indexed by NameListKind
  std::array<uint8_t, kStoreSlots> predefinedStoreKind{};
  int32_t windowMinimum = kMinimumWindow;
  bool tableOverflow = false;

  // Options
  bool binary = false;
  bool doublebyte = false;
  bool unsorted = false;
  bool utf8 = false;
  bool caseless = false;
  int32_t leadMinimum = 0;
  int32_t trailMinimum = 0;

  CompiledTable();
};

} // namespace vel
