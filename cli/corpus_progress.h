// The progress line of -d on a terminal: how many of the inputs are done
// and how many of their bytes have been read, redrawn in place by the
// thread that waits for the workers. Entry point: CorpusProgress.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace cli {

class CorpusProgress {
public:
  // Shown only when standard error is a terminal; `totalBytes` counts the
  // inputs whose size is known (regular files).
  CorpusProgress(size_t totalFiles, uint64_t totalBytes);
  ~CorpusProgress();
  CorpusProgress(const CorpusProgress &) = delete;
  CorpusProgress &operator=(const CorpusProgress &) = delete;

  bool shown() const { return shown_; }
  // From any thread.
  void addBytes(uint64_t bytes) { bytes_.fetch_add(bytes, std::memory_order_relaxed); }
  void fileDone() { files_.fetch_add(1, std::memory_order_relaxed); }
  // From the waiting thread: redraws the line.
  void draw();
  // Draws the line a last time and ends it.
  void finish();

private:
  using Clock = std::chrono::steady_clock;

  bool shown_ = false;
  size_t totalFiles_;
  uint64_t totalBytes_;
  std::atomic<size_t> files_{0};
  std::atomic<uint64_t> bytes_{0};
  Clock::time_point started_;
};

} // namespace cli
