// The registry of loaded handles: a set of handle values, each with its
// in-use mark, behind one mutex.
#include "handle_registry.h"

#include <mutex>
#include <unordered_map>

#include "messages.h"

namespace vel {
namespace {

enum class ClaimResult { Granted, NotLoaded, InUse };

class Registry {
public:
  void add(TableHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    inUse_[handle] = false;
  }
  void remove(TableHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    inUse_.erase(handle);
  }
  bool contains(TableHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    return inUse_.count(handle) != 0;
  }
  // Looks the handle up and marks it in use, as one step, so that two
  // threads cannot both claim it.
  ClaimResult claim(TableHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = inUse_.find(handle);
    if (found == inUse_.end())
      return ClaimResult::NotLoaded;
    if (found->second)
      return ClaimResult::InUse;
    found->second = true;
    return ClaimResult::Granted;
  }
  void release(TableHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = inUse_.find(handle);
    if (found != inUse_.end())
      found->second = false;
  }

private:
  std::mutex mutex_;
  std::unordered_map<TableHandle, bool> inUse_;
};

// Made on first use and never destroyed, so that a host may still unload
// handles while the process ends (from its own static destructors).
Registry &registry() {
  static Registry *const instance = new Registry;
  return *instance;
}

} // namespace

void registerHandle(TableHandle handle) { registry().add(handle); }

bool isLoaded(TableHandle handle) { return registry().contains(handle); }

HandleClaim::HandleClaim(TableHandle handle) : handle_(handle) {
  switch (registry().claim(handle)) {
  case ClaimResult::Granted:
    granted_ = true;
    break;
  case ClaimResult::NotLoaded:
    report(142);
    break;
  case ClaimResult::InUse:
    report(141);
    break;
  }
}

void HandleClaim::unregister() {
  if (granted_)
    registry().remove(handle_);
  granted_ = false;
}

HandleClaim::~HandleClaim() {
  if (granted_)
    registry().release(handle_);
}

} // namespace vel
