// The engine state of one table and the working state of the calling
// thread. Every compiler and executor routine works on ws(), the state made
// current by makeCurrent() (the exported calls do it through activate() in
// interface/table_handle.h). Handles own their state; activation makes a
// reference to it current instead of copying it, so a call's changes are in
// the handle the moment they are made.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "instructions/code_format.h"
#include "table/candidate_index.h"
#include "table/cell_ring.h"
#include "velora.h"

namespace vel {

class FileStream;

constexpr int kSwitchCount = 1001;
constexpr int kStoreSlots = 1002;
constexpr int kDefineSlots = 1001;
constexpr int kGroupSlots = 1001;
constexpr int kMaxActiveGroups = 25;
constexpr int kStoreStackSize = 10;
constexpr int kDoStackSize = 10;
constexpr int kTableNameRoom = 861; // 860 characters and the terminator
constexpr int kInputWindowCells = 20500;
constexpr int kWindowStart = 20000;     // fresh input is placed from here on
constexpr int kWindowFillLimit = 20495; // and up to here
constexpr int kFilterBufferSize = 1024;
constexpr int kAuxInitialSize = 4096;
constexpr int32_t kMaxStoreAreaBytes = 4194303;
constexpr int32_t kNoPosition = -1;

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

// A store used as a class (any, prec, fol, wd): its cells below 256 as a
// membership bitmap, so that a test is one bit read instead of a walk over
// the store. It stands for the store while the store's write count and
// length are the ones recorded and the case mode is the same.
struct StoreClass {
  uint64_t bits[4] = {};
  uint32_t writes = 0;    // storeWrites of the store when recorded
  int32_t length = -1;    // the store's length then; -1: never used
  bool caseless = false;  // the case mode then
  bool highCells = false; // the store holds cells of 256 and above
  bool built = false;     // the bits are made (else only the key is recorded)
  bool used = false;      // the bits answered a test after the one they were made for
};

// The fields fall into four kinds, marked at each section:
// - the compiled table: written by the compile (or a table copy) and fixed
//   after load, except predefinedStoreKind, which reinitialisation clears,
//   and utf8, which VelSetUTF8Encoding and the begin section set;
// - the run state: what a run changes; resetRunState() (table/run_state.h)
//   is the one place that resets it at load, at reinitialisation and at the
//   first processing step of a run;
// - host hooks: the callbacks, filters and their data words the host sets,
//   kept across runs;
// - caches: derived from the compiled table and the stores, checked before
//   each use, so no reset has to clear them.
struct EngineState {
  // Host hooks
  VelErrorCallback errorCallback = nullptr;
  int32_t errorCallbackData = 0;
  VelDebugCallback matchCallback = nullptr;
  VelDebugCallback lineCallback = nullptr;
  VelDebugCallback progressCallback = nullptr;
  int32_t progressInterval = 65536;
  int32_t progressCountdown = 65536;
  VelInputFilter inputFilter = nullptr;
  int32_t inputFilterData = 0;
  std::unique_ptr<char[]> inputFilterBuffer; // kFilterBufferSize bytes
  VelOutputFilter outputFilter = nullptr;
  int32_t outputFilterData = 0;
  std::unique_ptr<char[]> outputFilterBuffer; // kFilterBufferSize bytes

  // Compiled table (tableSource is open only during the load; currentLine
  // counts lines while compiling and is the run's current table line after)
  char tableFileName[kTableNameRoom] = {};
  std::unique_ptr<FileStream> tableSource;
  std::vector<CodeWord> code; // table code; size() is the written end
  int32_t codeEnd = 0;        // end of the part that runs
  std::vector<uint32_t> lineTable;
  int32_t currentLine = 0;
  std::vector<int32_t> changeList; // position of each change's first search word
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

  // Options (compiled table)
  bool binary = false;
  bool doublebyte = false;
  bool unsorted = false;
  bool utf8 = false;
  bool caseless = false;
  int32_t leadMinimum = 0;
  int32_t trailMinimum = 0;

  // Stores, switches, groups (run state)
  std::array<uint8_t, kSwitchCount> switches{};
  std::vector<Cell> storeArea; // size() is storeAreaLimit
  std::array<int32_t, kStoreSlots> storeBegin{};
  std::array<int32_t, kStoreSlots> storeEnd{};
  std::array<bool, kStoreSlots> firstCharStores{};
  std::array<bool, 256> firstCharSet{};
  bool firstCharSetValid = false;
  int32_t activeStore = 0;
  std::array<int32_t, kStoreStackSize> storeStack{};
  int32_t storeStackDepth = 0;
  bool storeOverflowReported = false;
  std::array<int32_t, kMaxActiveGroups> activeGroups{};
  int32_t activeGroupCount = 0;
  int32_t matchGroup = 0;

  // Caches
  // Raised at every write to a store (append, emptying, taking its last
  // cell, changing it in place), so that its class bitmap can tell it is
  // out of date. Emptying the whole area at reinitialisation changes the
  // lengths, which the bitmap checks as well.
  std::array<uint32_t, kStoreSlots> storeWrites{};
  std::array<StoreClass, kStoreSlots> storeClasses{};

  // Input (run state)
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

  // Execution (run state)
  int32_t resumePoint = kNoPosition;
  std::array<int32_t, kDoStackSize> doStack{};
  int32_t doDepth = 0;
  bool capitaliseNext = false;
  // A fwd or omit that stopped for more input part way: the steps still to
  // go, and whether the step in progress is inside a UTF-8 character.
  int32_t pendingMoveCount = 0;
  bool pendingMoveInCharacter = false;
  // Matches of length zero made one after another at the cursor position
  // zeroLengthCursor, with no match of any length between them.
  int32_t zeroLengthMatches = 0;
  int32_t zeroLengthCursor = kNoPosition;

  // Output (run state)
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

  // Run flags (run state; fatalError outlives reinitialisation)
  bool firstRun = true;
  bool begun = false;
  bool finished = false;
  bool completed = false;
  bool moreOutputPending = false;
  bool fatalError = false;

  EngineState();
  ~EngineState();
  EngineState(const EngineState &) = delete;
  EngineState &operator=(const EngineState &) = delete;
};

// The working state of this thread: the state of the handle last activated
// (or of the table being loaded). Null after that handle was unloaded.
EngineState *workingState();
// The working state, which must exist (compiler and executor code).
EngineState &ws();
TableHandle activeHandle();

// Makes `state` the working state, owned by `handle` (null while a table
// is being loaded and its handle does not exist yet).
void makeCurrent(EngineState *state, TableHandle handle);

// The working state for code that may run between calls (the queries, and
// reports made before a call has activated its handle): none when its
// handle has been unloaded meanwhile on another thread, which cannot clear
// this thread's working state.
EngineState *liveWorkingState();

// Held by every exported call. A call made while another exported call of
// this thread is in progress (from inside a callback) puts back, when it
// returns, the working state it found, so that the outer call goes on with
// its own; a handle unloaded meanwhile is not put back. The outermost call
// leaves its handle current, for the queries made after it.
class ExportedCallScope {
public:
  ExportedCallScope();
  ~ExportedCallScope();
  ExportedCallScope(const ExportedCallScope &) = delete;
  ExportedCallScope &operator=(const ExportedCallScope &) = delete;

private:
  EngineState *state_;
  TableHandle handle_;
  bool nested_;
};

// Frees every block the working state owns; 0, or -1 after UnloadFreeFailed.
int32_t releaseState();
// Allocates the back buffer, change list room and input window if missing.
void ensureRunBuffers();
// The byte size for the store area (OnlyBytesAvailable and abort when too little).
int32_t storeAreaSize();

// Tests may make every allocation through allocateOrAbort() and the store
// area probe fail above this many bytes (0: no limit). Per thread.
void setAllocationLimitForTesting(size_t bytes);
bool allocationAllowed(size_t bytes);
// Message 36, then abort with code 1.
[[noreturn]] void outOfMemory();

// Makes `block` hold `count` elements of `fill`; NotEnoughMemory and abort when
// memory runs out.
template <typename T> void allocateOrAbort(std::vector<T> &block, size_t count, T fill = T{}) {
  if (!allocationAllowed(count * sizeof(T)))
    outOfMemory();
  try {
    block.assign(count, fill);
  } catch (const std::bad_alloc &) {
    outOfMemory();
  }
}

} // namespace vel
