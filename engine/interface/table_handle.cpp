// Activation of a handle's state and forgetting it when the handle goes.
#include "interface/table_handle.h"

#include "table/report.h"

namespace vel {

bool activate(TableHandle handle) {
  if (!handle) {
    report(Message::RestoreStateNullHandle);
    return false;
  }
  makeCurrent(&handle->state, handle);
  return true;
}

void clearWorkingState(TableHandle handle) {
  if (activeHandle() == handle || (handle && workingState() == &handle->state))
    makeCurrent(nullptr, nullptr);
}

} // namespace vel
