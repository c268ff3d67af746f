// A short list of store numbers, each once, in a fixed array: the stores a
// group's changes test or increment. Fixed, so that the entry of a plain
// group is copied into locals at every run of positions.
#pragma once

#include <cstdint>

namespace vel {

struct StoreList {
  static constexpr int kMostStores = 16; // per group

  int16_t stores[kMostStores] = {};
  int32_t count = 0;
  const int16_t *begin() const { return stores; }
  const int16_t *end() const { return stores + count; }
  int32_t size() const { return count; }
  bool empty() const { return count == 0; }
  bool holds(int16_t store) const {
    for (int32_t k = 0; k < count; ++k)
      if (stores[k] == store)
        return true;
    return false;
  }
  // Adds a store not yet listed; false when the list is full.
  bool add(int16_t store) {
    if (holds(store))
      return true;
    if (count == kMostStores)
      return false;
    stores[count++] = store;
    return true;
  }
};

} // namespace vel
