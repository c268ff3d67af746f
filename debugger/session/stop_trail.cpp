/*
 * Turns a stop's number into callback counts to aim at, and trims the list on arrival.
 */
#include "session/stop_trail.h"

bool StopTrail::aimAtStopBefore(int stopNumber) {
  if (stopNumber < 2 || stops_.size() != std::size_t(stopNumber)) {
    return false;
  }
  // With stops at callbacks 5, 9 and 12, stop 3 gives target 9 and beforeTarget_ 5.
  target_ = stops_[std::size_t(stopNumber) - 2];
  beforeTarget_ = stopNumber >= 3 ? stops_[std::size_t(stopNumber) - 3] : 0;
  return true;
}

void StopTrail::arrive(int stopsBefore) {
  cancel();
  stops_.resize(std::size_t(stopsBefore));
}
