// The run state of a table: what a run changes (stores, switches, active
// groups, the input window, the replacement in progress, the output path
// and the run flags), and its reset, written once for every path that
// starts or restarts a run. Entry points: struct RunState, one part of
// EngineState (table/engine_state.h), and resetRunState().
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "instructions/code_format.h"
#include "table/cell_ring.h"
#include "table/state_limits.h"

namespace vel {

struct EngineState;

// One candidate match of a group search.
struct MatchSlot {
  int32_t length = -1;     // matched cells, -1 for none
  int32_t replacement = 0; // code position after the wedge mark
  bool endfile = false;
};

struct MatchRecord {
  MatchSlot slots[2]; // 0 command-led, 1 character-led
  MatchSlot winner;
  Cell cell = 0;             // the cell at the cursor
  Cell foldedCell = 0;       // the same after case folding
  int32_t searchPos = 0;     // position on the search side being walked
  int32_t inputPos = 0;      // position in the input window being compared
  CodeWord command = 0;      // command being evaluated
  int32_t matchedLength = 0; // length of the last match, for the queries
};

struct RunState {
  // Stores, switches, groups
  std::array<uint8_t, kSwitchCount> switches{};
  std::vector<Cell> storeArea; // size() is storeAreaLimit
  std::array<int32_t, kStoreSlots> storeBegin{};
  std::array<int32_t, kStoreSlots> storeEnd{};
  // The low bytes a change of the active groups can begin with. A change
  // of the groups, or of a store it was made from (firstCharStores),
  // makes it invalid until it is made again; while it is invalid every
  // position is tried.
  std::array<bool, kStoreSlots> firstCharStores{};
  std::array<bool, 256> firstCharSet{};
  bool firstCharSetValid = false;
  // The set's low bytes when it holds at most four (firstCharByteCount of
  // them, else -1), for the loops that compare several cells at once.
  std::array<uint8_t, 4> firstCharBytes{};
  int32_t firstCharByteCount = -1;
  int32_t activeStore = 0;
  std::array<int32_t, kStoreStackSize> storeStack{};
  int32_t storeStackDepth = 0;
  bool storeOverflowReported = false;
  std::array<int32_t, kMaxActiveGroups> activeGroups{};
  int32_t activeGroupCount = 0;
  int32_t matchGroup = 0;

  // Input
  const char *inputSource = nullptr; // inputPos is inputSource + inputConsumed
  int32_t inputLength = 0;
  int32_t inputConsumed = 0;
  bool finalInput = false;
  bool needInput = false;
  bool endOfInput = false;
  bool hasPushedBackByte = false;
  uint8_t pushedBackByte = 0;
  std::vector<Cell> inputWindow; // kInputWindowCells
  int32_t inputCursor = kWindowStart;
  int32_t inputEnd = kWindowStart;
  std::vector<Cell> matchedText;
  bool matchedTextValid = false;
  MatchRecord match;
  // Input of a VelMultiProcessBuffer call left unread because the output
  // area filled; it is read first at the next call.
  std::vector<char> carriedInput;

  // Execution
  // The table line the run is at; while a table compiles, the line being
  // read (a load leaves the number of lines read).
  int32_t currentLine = 0;
  int32_t resumePoint = kNoPosition;
  std::array<int32_t, kDoStackSize> doStack{};
  int32_t doDepth = 0;
  bool capitaliseNext = false;
  // A fwd or omit that stopped for more input part way: the steps still to
  // go, and whether the step in progress is inside a UTF-8 character.
  int32_t pendingMoveCount = 0;
  bool pendingMoveInCharacter = false;
  // Cells read into the input window since the run began: less the cells
  // ahead of the cursor, the cursor's position in the whole input.
  int64_t cellsRead = 0;
  // The runaway guard: the furthest input position the run had reached at
  // a match, the matches made since that have not got past it, and whether
  // all of those were of length zero.
  int64_t furthestMatched = -1;
  int32_t matchesWithoutProgress = 0;
  bool onlyZeroLengthMatches = true;

  // Output
  CellRing backBuffer;
  char *outputArea = nullptr;
  int32_t outputCount = 0;
  int32_t outputCapacity = 0;
  bool outputFull = false;
  std::vector<uint8_t> auxOutput;
  int32_t auxWriteCount = 0;
  int32_t auxReadCount = 0;
  bool auxPending = false;
  bool hasPendingSecondByte = false;
  uint8_t pendingSecondByte = 0;

  // Run flags (fatalError outlives reinitialisation)
  bool firstRun = true;
  bool begun = false;
  bool finished = false;
  bool completed = false;
  bool moreOutputPending = false;
  bool fatalError = false;
};

// How far a reset goes; each start of a run resets what it names and
// nothing of the compiled table.
enum class RunReset {
  // A table just compiled or copied: switches cleared, a new empty store
  // area, counters at zero, group 1 the one active group, the back buffer
  // filled with spaces.
  Load,
  // VelReinitializeTable on a table that has run: the output and input
  // positions, the aux output and the run flags, then what a load resets,
  // with the store flags and predefinedStoreKind cleared as well.
  Reinitialise,
  // The first processing step of a run: an empty input window, no
  // pushed-back byte, no held or aux output, no replacement in progress
  // and group 1 alone active. Switches and stores are kept.
  FirstStep,
};

void resetRunState(EngineState &s, RunReset kind);

// Forgets the aux output: no block, both counts 0, nothing pending.
void forgetAuxOutput(RunState &s);

} // namespace vel
