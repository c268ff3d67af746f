// Exported calls that load a table and reset a handle for a new run.
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "compiler/compile_driver.h"
#include "compiler/compile_errors.h"
#include "interface/api_calls.h"
#include "interface/api_guard.h"
#include "interface/table_handle.h"
#include "table/handle_registry.h"
#include "table/report.h"
#include "table/run_state.h"

using namespace vel;

namespace vel {
namespace {

constexpr int32_t kMaxTableNameLength = kTableNameRoom - 1;
constexpr size_t kInitialLineTableRoom = 32767;

// Frees a state that will not become a handle and forgets it.
void discardState(VelTable &table) {
  makeCurrent(&table.state, nullptr);
  releaseState(table.state);
  makeCurrent(nullptr, nullptr);
}

// The load: compile into a fresh state and make it a handle.
int32_t loadTable(const TableSource &source, TableHandle *handle) {
  AbortFrame frame;
  if (source.fileName) {
    const size_t length = std::strlen(source.fileName);
    if (length == 0) {
      report(Message::LoadInvalidTableName);
      return -1;
    }
    if (length > static_cast<size_t>(kMaxTableNameLength)) {
      report(Message::LoadTableNameTooLong, source.fileName);
      return -1;
    }
  }
  std::unique_ptr<VelTable> table(new (std::nothrow) VelTable);
  if (!table) {
    report(Message::SaveStateAllocFailed);
    return -1;
  }
  EngineState &s = table->state;
  if (source.fileName)
    std::strcpy(s.tableFileName, source.fileName);
  makeCurrent(&s, nullptr);
  try {
    try {
      s.lineTable.reserve(kInitialLineTableRoom);
    } catch (const std::bad_alloc &) {
      discardState(*table);
      report(Message::InputFilterAllocFailed);
      return -1;
    }
    s.currentLine = 0;
    ensureRunBuffers(s);
    compileTable(s, source);
    // A host callback may have loaded or activated another table meanwhile.
    makeCurrent(&s, nullptr);
    s.lineTable.resize(static_cast<size_t>(s.currentLine) + 1);
    s.lineTable.shrink_to_fit();
    if (!s.fatalError)
      resetRunState(s, RunReset::Load);
  } catch (...) {
    discardState(*table);
    throw;
  }
  if (s.fatalError) {
    discardState(*table);
    report(Message::LoadFailed);
    return -2;
  }
  // Without room in the registry the handle could not be used: as when
  // its block cannot be had.
  try {
    registerHandle(table.get());
  } catch (const std::bad_alloc &) {
    discardState(*table);
    report(Message::SaveStateAllocFailed);
    return -1;
  }
  TableHandle loaded = table.release();
  makeCurrent(&loaded->state, loaded);
  *handle = loaded;
  return loaded->state.binary ? 1 : 0;
}

// Loads from a copy of `text` that lives for the load; the caller's text is
// not referenced afterwards. Each load owns its copy, so a load made from
// inside a compile-error callback cannot take the text from under the load
// that called it, and loads on other threads never share one.
int32_t loadTableText(const char *text, TableHandle *handle) {
  const size_t length = std::strlen(text);
  std::unique_ptr<char[]> copy(new char[length + 1]);
  std::memcpy(copy.get(), text, length + 1);
  TableSource source;
  source.text = copy.get();
  return loadTable(source, handle);
}

int32_t loadFromBuffer(const char *text, TableHandle *handle, VelCompileErrorCallback callback) {
  setCompileErrorCallback(callback);
  if (!handle) {
    report(Message::LoadNullHandlePointer);
    return -1;
  }
  *handle = nullptr;
  // A missing text is taken as an invalid table name.
  if (!text) {
    report(Message::LoadInvalidTableName);
    return -1;
  }
  return loadTableText(text, handle);
}

} // namespace

int32_t reinitialiseTable(TableHandle handle) {
  return guardedCall(-1, [&] {
    if (!activate(handle))
      return -1;
    AbortFrame frame;
    resetRunState(ws(), RunReset::Reinitialise);
    if (ws().fatalError) {
      report(Message::ReinitializeFailed);
      return -1;
    }
    return 0;
  });
}

} // namespace vel

extern "C" {

VEL_API int32_t VelLoadTable(const char *tableFileName, TableHandle *handle) {
  return guardedCall(-1, [&] {
    if (!handle) {
      report(Message::LoadNullHandlePointer);
      return -1;
    }
    *handle = nullptr;
    if (!tableFileName) {
      report(Message::LoadInvalidTableName);
      return -1;
    }
    setCompileErrorCallback(nullptr);
    TableSource source;
    source.fileName = tableFileName;
    return loadTable(source, handle);
  });
}

VEL_API int32_t VelLoadTableFromBuffer(const char *tableText, TableHandle *handle) {
  return guardedCall(-1, [&] { return loadFromBuffer(tableText, handle, nullptr); });
}

VEL_API int32_t VelLoadTableFromBufferWithErrorCallback(const char *tableText, TableHandle *handle,
                                                        VelCompileErrorCallback callback) {
  return guardedCall(-1, [&] { return loadFromBuffer(tableText, handle, callback); });
}

VEL_API int32_t VelReinitializeTable(TableHandle handle) {
  return handleCall(handle, Message::ReinitializeNullHandle,
                    [&] { return reinitialiseTable(handle); });
}
}
