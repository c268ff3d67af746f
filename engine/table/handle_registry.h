// The handles loaded in this process and which of them a call is working
// on. Entry points: registerHandle() at load, HandleClaim at the start of
// every exported call that takes a handle (and HandleClaim::unregister()
// at unload).
//
// A host may pass any pointer as a handle: one never loaded, or one already
// unloaded. Such a pointer may not even be read, so a handle is looked up
// here by its value before anything of it is touched. The registry is the
// one piece of mutable process-wide state besides the host hooks: a handle
// loaded on one thread may be used on another, so a per-thread list could
// not tell. It is guarded by a mutex, held only for one lookup at a time.
#pragma once

#include <atomic>

#include "velora.h"

namespace vel {

// Records a new handle as loaded and not in use.
void registerHandle(TableHandle handle);

// Whether `handle` is loaded (in use or not).
bool isLoaded(TableHandle handle);

// A handle made "in use" for the lifetime of an exported call. A handle
// that is not loaded is refused with NotALoadedTable, one that another call is
// still working on (an outer call on this thread, or a call on another
// thread) with TableInUse; a refused claim holds nothing. The handle must
// not be null.
class HandleClaim {
public:
  explicit HandleClaim(TableHandle handle);
  ~HandleClaim();
  HandleClaim(const HandleClaim &) = delete;
  HandleClaim &operator=(const HandleClaim &) = delete;
  bool granted() const { return mark_ != nullptr; }
  // Forgets the claimed handle, which is about to be freed: from here on it
  // is not loaded, and the claim holds nothing.
  void unregister();

private:
  TableHandle handle_;
  std::atomic<bool> *mark_ = nullptr; // the handle's in-use mark while claimed
};

} // namespace vel
