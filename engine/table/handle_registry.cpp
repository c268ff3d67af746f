// The registry of loaded handles: a set of handle values behind one mutex,
// each with its in-use mark. A claim takes the mutex once; its release is
// one store to the mark, which stays where it is while the handle is
// claimed (no one else may unload it, and the map never moves an entry).
#include "table/handle_registry.h"

#include <mutex>
#include <unordered_map>

#include "table/report.h"

namespace vel {
namespace {

enum class ClaimResult { Granted, NotLoaded, InUse };

class Registry {
public:
  void add(TableHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    inUse_.try_emplace(handle, false);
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
  // threads cannot both claim it. On success `mark` is the handle's mark,
  // to be cleared when the claim ends.
  ClaimResult claim(TableHandle handle, std::atomic<bool> *&mark) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = inUse_.find(handle);
    if (found == inUse_.end())
      return ClaimResult::NotLoaded;
    // Acquire: what the call that released the handle wrote to its state
    // is seen by this one, also on another thread.
    if (found->second.load(std::memory_order_acquire))
      return ClaimResult::InUse;
    found->second.store(true, std::memory_order_relaxed);
    mark = &found->second;
    return ClaimResult::Granted;
  }

private:
  std::mutex mutex_;
  std::unordered_map<TableHandle, std::atomic<bool>> inUse_;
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
  switch (registry().claim(handle, mark_)) {
  case ClaimResult::Granted:
    break;
  case ClaimResult::NotLoaded:
    report(Message::NotALoadedTable);
    break;
  case ClaimResult::InUse:
    report(Message::TableInUse);
    break;
  }
}

void HandleClaim::unregister() {
  if (mark_)
    registry().remove(handle_);
  mark_ = nullptr;
}

HandleClaim::~HandleClaim() {
  if (mark_)
    mark_->store(false, std::memory_order_release);
}

} // namespace vel
