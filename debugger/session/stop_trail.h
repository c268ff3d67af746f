// StopTrail: where the stops of a debug run fell, counted in engine
// callbacks, and where a Step Back stops again. The engine is
// deterministic for one table and input, so a stop is known by the number
// of callbacks before it: each stop notes that number, and a pass run
// again from the start stops at the callback of the stop before the
// current one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class StopTrail {
public:
  // A pass of the table begins: the callbacks are counted from 0.
  void startPass() { callbacks_ = 0; }
  // A new run (not a Step Back's pass): no stop is known.
  void forgetStops() { stops_.clear(); }
  void countCallback() { ++callbacks_; }
  // The run stops at this callback.
  void noteStop() { stops_.push_back(callbacks_); }

  // Aims a pass run again at the stop before stop `stopNumber` (from 1);
  // false when that stop is not known.
  bool aimAtStopBefore(int stopNumber);
  bool aiming() const { return target_ != 0; }
  bool atTarget() const { return callbacks_ == target_; }
  // At the callback of the stop before the target, where the output
  // window's comparison of the last match's output is taken again.
  bool atStopBeforeTarget() const { return beforeTarget_ != 0 && callbacks_ == beforeTarget_; }
  // The pass came to its target, which is the run's stop `stopsBefore` + 1
  // again: the stops after it are forgotten.
  void arrive(int stopsBefore);
  // The pass ended without coming to its target.
  void cancel() { target_ = beforeTarget_ = 0; }

private:
  std::uint64_t callbacks_ = 0;      // engine callbacks in this pass
  std::vector<std::uint64_t> stops_; // the callback of each stop of the run
  std::uint64_t target_ = 0;         // 0: no pass aims anywhere
  std::uint64_t beforeTarget_ = 0;   // 0: the target is the run's first stop
};
