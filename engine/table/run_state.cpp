// The run state's reset at load, at reinitialisation and at the first
// processing step of a run.
#include "table/run_state.h"

#include <algorithm>
#include <cstdlib>

#include "table/engine_state.h"

namespace vel {
namespace {

// Cells of the store area a run may have written: every store lies below
// the end of all rooms, which only grows during a run.
size_t usedStoreCells(const RunState &s) {
  const int32_t end = s.storeBegin[kStoreSlots - 1];
  return std::clamp<size_t>(end > 0 ? static_cast<size_t>(end) : 0, 0, s.storeArea.size());
}

// Whether storeAreaSize() would find the largest area: a block of that
// size can be had now.
bool fullStoreAreaObtainable() {
  if (!allocationAllowed(static_cast<size_t>(kMaxStoreAreaBytes)))
    return false;
  void *probe = std::malloc(static_cast<size_t>(kMaxStoreAreaBytes));
  std::free(probe);
  return probe != nullptr;
}

// Gives the state an empty, zeroed store area of the size storeAreaSize()
// finds. A reinitialisation that finds the largest area again keeps the
// area it has and zeroes only the cells the run used, so a run over a small
// buffer does not pay for filling 4 MB. In any other case the old area is
// freed before the size is found, as at load.
void prepareStoreArea(RunState &s) {
  const size_t fullCells = static_cast<size_t>(kMaxStoreAreaBytes / 2);
  if (s.storeArea.size() == fullCells && fullStoreAreaObtainable()) {
    std::fill_n(s.storeArea.begin(), usedStoreCells(s), Cell{0});
    return;
  }
  std::vector<Cell>().swap(s.storeArea);
  const int32_t bytes = storeAreaSize();
  allocateOrAbort(s.storeArea, static_cast<size_t>(bytes / 2), Cell{0});
}

void clearSwitchesAndStores(RunState &s) {
  s.switches.fill(0);
  prepareStoreArea(s);
  s.storeBegin.fill(0);
  s.storeEnd.fill(0);
}

void makeGroupOneActive(RunState &s) {
  s.activeGroups[0] = 1;
  s.activeGroupCount = 1;
  s.firstCharSetValid = false;
}

// Counters, the one starting group and the back buffer, shared by load and
// reinitialisation.
void resetRunCounters(RunState &s) {
  s.activeStore = 0;
  s.storeOverflowReported = false;
  s.storeStackDepth = 0;
  s.finished = false;
  // Group 1 is the one active group at the start of every run, whether it
  // has changes or not; the executor reports an empty start group.
  s.activeGroups.fill(0);
  makeGroupOneActive(s);
  s.backBuffer.reset();
}

// The output and input positions and the run flags of a table that has run.
void resetPositionsAndFlags(EngineState &s) {
  s.outputArea = s.outputFilterBuffer ? s.outputFilterBuffer.get() : nullptr;
  s.outputCount = 0;
  forgetAuxOutput(s);
  s.firstRun = true;
  s.begun = s.completed = s.moreOutputPending = false;
  s.hasPushedBackByte = s.hasPendingSecondByte = s.outputFull = false;
  s.inputLength = s.inputConsumed = 0;
}

// Input left unread by an earlier run that was stopped never reaches the
// new one, and no message may name the last run's group.
void startFirstStep(RunState &s) {
  s.firstRun = false;
  s.inputConsumed = 0;
  s.endOfInput = false;
  s.hasPendingSecondByte = false;
  forgetAuxOutput(s);
  s.begun = false;
  s.finished = false;
  s.inputCursor = kWindowStart;
  s.inputEnd = kWindowStart;
  s.hasPushedBackByte = false;
  s.capitaliseNext = false;
  s.resumePoint = kNoPosition;
  s.matchedText.clear();
  s.matchedTextValid = false;
  s.match = MatchRecord{};
  s.matchGroup = 0;
  s.doDepth = 0;
  s.pendingMoveCount = 0;
  s.pendingMoveInCharacter = false;
  s.cellsRead = 0;
  s.furthestMatched = -1;
  s.matchesWithoutProgress = 0;
  s.onlyZeroLengthMatches = true;
  s.storeOverflowReported = false;
  makeGroupOneActive(s);
}

} // namespace

void forgetAuxOutput(RunState &s) {
  std::vector<uint8_t>().swap(s.auxOutput);
  s.auxWriteCount = s.auxReadCount = 0;
  s.auxPending = false;
}

void resetRunState(EngineState &s, RunReset kind) {
  switch (kind) {
  case RunReset::Load:
    clearSwitchesAndStores(s);
    resetRunCounters(s);
    break;
  case RunReset::Reinitialise:
    resetPositionsAndFlags(s);
    clearSwitchesAndStores(s);
    s.firstCharStores.fill(false);
    // After reinitialisation the predefined stores behave as ordinary ones.
    s.predefinedStoreKind.fill(0);
    resetRunCounters(s);
    break;
  case RunReset::FirstStep:
    startFirstStep(s);
    break;
  }
}

} // namespace vel
