// Predefined store values from the local clock.
#include "executor/predefined_store.h"

#include <cstdio>
#include <ctime>

namespace vel {
namespace {

// The local time now; all zero when the clock cannot be read.
std::tm localNow() {
  std::tm local{};
  const std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local))
    return std::tm{};
  return local;
}

} // namespace

std::string predefinedStoreText(uint8_t kind) {
  char text[52];
  switch (kind) {
  case CurrentDateStore: {
    const std::tm local = localNow();
    std::snprintf(text, sizeof text, "%02d/%02d/%4d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900);
    return text;
  }
  case CurrentTimeStore: {
    const std::tm local = localNow();
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
  }
  case VersionMajorStore:
    return "8";
  case VersionMinorStore:
    return "1.7";
  default:
    return {};
  }
}

} // namespace vel
