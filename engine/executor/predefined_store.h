// Values of the predefined stores (current date, current time, major and
// minor version) that a store of such a kind shows while nothing has been
// stored into it. Entry point: predefinedStoreText().
#pragma once

#include <cstdint>
#include <string>

namespace vel {

enum PredefinedStoreKind : uint8_t {
  OrdinaryStore = 0,
  CurrentDateStore = 1,
  CurrentTimeStore = 2,
  VersionMajorStore = 3,
  VersionMinorStore = 4,
};

// The text of a store of `kind`, made now from the local date and time:
// "MM/DD/YYYY", "HH:MM:SS", "8" or "1.7". Empty for an ordinary store or
// an unknown kind.
std::string predefinedStoreText(uint8_t kind);

} // namespace vel
