// Exported calls that follow a run: the debug and progress callbacks and
// the queries. The queries read the working state without activating it
// (the handle argument is not looked at), never change the run, and answer
// as for nothing found when there is no working state (after an unload).
// They are never refused as in use: they are what a callback may call.
#include <algorithm>
#include <span>
#include <string>

#include "base/engine_abort.h"
#include "executor/plain_run.h"
#include "executor/predefined_store.h"
#include "interface/api_guard.h"
#include "interface/table_handle.h"
#include "table/report.h"

using namespace vel;

namespace {

// The number of `name` in one name list (exact case), or 0.
int32_t numberOfName(const EngineState &s, NameListKind list, const char *name) {
  if (!name)
    return 0;
  for (const NameEntry &entry : s.names[list].entries)
    if (entry.name == name)
      return entry.number;
  return 0;
}

// The name of a number in one name list, or the number in decimal.
std::string nameOfNumber(const EngineState &s, NameListKind list, int32_t number) {
  for (const NameEntry &entry : s.names[list].entries)
    if (entry.number == number)
      return entry.name;
  return std::to_string(number);
}

// The cells of a store, empty for a number outside 1-1000 or extents that
// do not lie inside the store area.
std::span<const Cell> storeCells(const EngineState &s, int32_t store) {
  if (store < 1 || store > kMaxNameNumber)
    return {};
  const int32_t begin = s.storeBegin[store];
  const int32_t end = s.storeEnd[store];
  if (begin < 0 || end < begin || static_cast<size_t>(end) > s.storeArea.size())
    return {};
  return std::span<const Cell>(s.storeArea).subspan(begin, end - begin);
}

// Places `text` in a buffer of `size` bytes counting the terminator, cut to
// what fits. Returns the length placed.
int32_t placeText(const std::string &text, char *buffer, uint32_t size) {
  if (!buffer || size == 0)
    return 0;
  const size_t length = std::min<size_t>(text.size(), size - 1);
  std::copy_n(text.data(), length, buffer);
  buffer[length] = '\0';
  return static_cast<int32_t>(std::char_traits<char>::length(buffer));
}

// The bytes one input or output cell shows as: its low byte; in double-byte
// mode a cell of 256 or more gives the lead byte first; a line end (13)
// gives 13 and 10.
void appendCellBytes(const EngineState &s, Cell cell, std::string &out) {
  if (cell == 13) {
    out += '\r';
    out += '\n';
    return;
  }
  if (s.doublebyte && cell >= 256)
    out += static_cast<char>(cell >> 8);
  out += static_cast<char>(cell & 0xFF);
}

// Message 17 for a double-byte pair below the lead and trail minimums. A
// query has no abort frame of its own, and unwinding from it would cross
// the host's debug callback, so Cancel here counts as OK.
void warnDoublebyteCriteria() {
  try {
    report(Message::DoublebyteOutputMismatch);
  } catch (const EngineAbort &) {
  }
}

// Copies the cells of a store into the buffer as VelQueryStore places them.
int32_t copyStoreCells(const EngineState &s, std::span<const Cell> cells, char *buffer,
                       uint32_t size) {
  if (!buffer || size == 0)
    return cells.empty() ? 0 : -1;
  uint32_t placed = 0;
  bool complete = true;
  for (const Cell cell : cells) {
    const int lead = cell >> 8;
    const int low = cell & 0xFF;
    if (s.doublebyte && lead != 0) {
      if (placed + 1 >= size) {
        complete = false;
        break;
      }
      buffer[placed++] = static_cast<char>(lead);
      if (lead < s.leadMinimum || (lead == s.leadMinimum && low < s.trailMinimum))
        warnDoublebyteCriteria();
    }
    if (placed + 1 >= size) {
      complete = false;
      break;
    }
    buffer[placed++] = static_cast<char>(low);
  }
  buffer[placed] = '\0';
  if (!complete)
    return -1;
  // A zero byte in the store ends the text there.
  return static_cast<int32_t>(std::char_traits<char>::length(buffer));
}

// The cells matched by the change now executing: its copy while the
// replacement runs, else the matched length just before the cursor.
std::span<const Cell> matchedCells(const EngineState &s) {
  if (s.matchedTextValid)
    return s.matchedText;
  const int32_t cursor = s.inputCursor;
  if (cursor < 0 || static_cast<size_t>(cursor) > s.inputWindow.size())
    return {};
  const int32_t length = std::clamp(s.match.matchedLength, 0, cursor);
  return std::span<const Cell>(s.inputWindow).subspan(cursor - length, length);
}

// The cells ahead of the cursor.
std::span<const Cell> cellsAhead(const EngineState &s) {
  const int32_t cursor = s.inputCursor;
  const int32_t end = s.inputEnd;
  if (cursor < 0 || end < cursor || static_cast<size_t>(end) > s.inputWindow.size())
    return {};
  return std::span<const Cell>(s.inputWindow).subspan(cursor, end - cursor);
}

// Appends the bytes of `cells` to `out` while whole cells keep it within
// `limit` bytes.
void appendCellsWithin(const EngineState &s, std::span<const Cell> cells, size_t limit,
                       std::string &out) {
  std::string bytes;
  for (const Cell cell : cells) {
    bytes.clear();
    appendCellBytes(s, cell, bytes);
    if (out.size() + bytes.size() > limit)
      return;
    out += bytes;
  }
}

// The output in the back buffer not yet passed on, oldest first.
std::string pendingOutput(const EngineState &s) {
  std::string out;
  s.backBuffer.forEachUnread([&](Cell cell) { appendCellBytes(s, cell, out); });
  return out;
}

// The working state for a query, with the output a run holds in its own
// locals put where the slow way has it; null when there is none.
const EngineState *queriedState() {
  EngineState *s = liveWorkingState();
  if (s)
    settleCollectedOutput(*s);
  return s;
}

} // namespace

extern "C" {

VEL_API int32_t VelSetDebugCallbacks(TableHandle handle, VelDebugCallback matchCallback,
                                     VelDebugCallback lineCallback) {
  return handleCall(handle, Message::SetErrorCallbackNullHandle, [&] {
    activate(handle);
    ws().matchCallback = matchCallback;
    ws().lineCallback = lineCallback;
    return 0;
  });
}

VEL_API int32_t VelSetProgressCallback(TableHandle handle, VelDebugCallback callback,
                                       int32_t interval) {
  return handleCall(handle, Message::SetErrorCallbackNullHandle, [&] {
    activate(handle);
    EngineState &s = ws();
    s.progressCallback = callback;
    s.progressInterval = interval > 0 ? interval : 65536;
    s.progressCountdown = s.progressInterval;
    return 0;
  });
}

// The store as stored; a predefined store never stored into shows its
// value. The run is left as it is: in particular a pending capital for the
// next output character is not applied or used up here.
VEL_API int32_t VelQueryStore(TableHandle, const char *name, char *buffer, uint32_t size) {
  return guardedCall(-1, [&] {
    if (buffer && size > 0)
      buffer[0] = '\0';
    const EngineState *s = queriedState();
    if (!s)
      return 0;
    const int32_t store = numberOfName(*s, Stores, name);
    if (store == 0)
      return 0;
    const std::span<const Cell> cells = storeCells(*s, store);
    if (cells.empty() && s->predefinedStoreKind[store] != OrdinaryStore)
      return placeText(predefinedStoreText(s->predefinedStoreKind[store]), buffer, size);
    return copyStoreCells(*s, cells, buffer, size);
  });
}

VEL_API int32_t VelQuerySwitch(TableHandle, const char *name) {
  return guardedCall(0, [&] {
    const EngineState *s = queriedState();
    if (!s)
      return 0;
    const int32_t number = numberOfName(*s, Switches, name);
    return number > 0 && number < kSwitchCount && s->switches[number] != 0 ? 1 : 0;
  });
}

// The matched text followed by the input ahead, at most `size` bytes and a
// terminator; the result counts the bytes of the matched text.
VEL_API int32_t VelQueryInput(TableHandle, char *buffer, int32_t size) {
  return guardedCall(0, [&] {
    if (!buffer)
      return 0;
    buffer[0] = '\0';
    const EngineState *s = queriedState();
    if (!s || size <= 0)
      return 0;
    const size_t limit = static_cast<size_t>(size);
    std::string text;
    appendCellsWithin(*s, matchedCells(*s), limit, text);
    const int32_t matched = static_cast<int32_t>(text.size());
    appendCellsWithin(*s, cellsAhead(*s), limit, text);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = '\0';
    return matched;
  });
}

// The newest `size` bytes of the output not yet passed on, and a terminator.
VEL_API int32_t VelQueryOutput(TableHandle, char *buffer, uint32_t size) {
  return guardedCall(0, [&] {
    if (!buffer)
      return 0;
    buffer[0] = '\0';
    const EngineState *s = queriedState();
    if (!s)
      return 0;
    const std::string text = pendingOutput(*s);
    const size_t length = std::min<size_t>(text.size(), size);
    std::copy(text.end() - static_cast<std::ptrdiff_t>(length), text.end(), buffer);
    buffer[length] = '\0';
    return static_cast<int32_t>(length);
  });
}

// The active groups in search order, each name followed by a space; names
// that do not fit are left out and make the result -1.
VEL_API int32_t VelGetActiveGroups(TableHandle, char *buffer, uint32_t size) {
  return guardedCall(0, [&] {
    if (buffer && size > 0)
      buffer[0] = '\0';
    const EngineState *s = queriedState();
    if (!s)
      return 0;
    static const std::string kBeforeBegin = "begin statement";
    if (!s->begun) {
      if (kBeforeBegin.size() + 1 > size || !buffer)
        return -1;
      return placeText(kBeforeBegin, buffer, size);
    }
    std::string text;
    bool complete = true;
    const int32_t count = std::clamp(s->activeGroupCount, 0, kMaxActiveGroups);
    for (int32_t i = 0; i < count; ++i) {
      const std::string name = nameOfNumber(*s, Groups, s->activeGroups[i]);
      // The name, its space and the terminator must all fit.
      if (name.size() + text.size() + 1 < size) {
        text += name;
        text += ' ';
      } else {
        complete = false;
      }
    }
    if (!buffer)
      return text.empty() && complete ? 0 : -1;
    placeText(text, buffer, size);
    return complete ? static_cast<int32_t>(text.size()) : -1;
  });
}

VEL_API int32_t VelGetActiveStore(TableHandle, char *buffer, uint32_t size) {
  return guardedCall(0, [&] {
    if (buffer && size > 0)
      buffer[0] = '\0';
    const EngineState *s = queriedState();
    const std::string name =
        s && s->activeStore != 0 ? nameOfNumber(*s, Stores, s->activeStore) : "none";
    return placeText(name, buffer, size);
  });
}
}
