// The progress line. It is redrawn at most a few times a second so that it
// costs nothing next to the processing, and it is broken off cleanly when
// any other message has to appear on standard error.
#include "progress.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

#include "diagnostics.h"

namespace cli {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRedrawInterval = std::chrono::milliseconds(250);

struct ProgressState {
  bool active = false;
  bool lineShown = false; // a progress line stands unfinished on the terminal
  uint64_t total = 0;
  uint64_t done = 0;
  int shownPercent = -1;
  Clock::time_point started;
  Clock::time_point lastDrawn;
};
ProgressState progress;

double megabytesPerSecond(Clock::time_point now) {
  const double seconds = std::chrono::duration<double>(now - progress.started).count();
  if (seconds <= 0)
    return 0;
  return static_cast<double>(progress.done) / (1024.0 * 1024.0) / seconds;
}

void draw(int percent, Clock::time_point now) {
  std::fprintf(stderr, "\r% 3d%% complete, %.1f MB/s ", percent, megabytesPerSecond(now));
  std::fflush(stderr);
  progress.lineShown = true;
  progress.shownPercent = percent;
  progress.lastDrawn = now;
}

void breakProgressLine() {
  if (!progress.lineShown)
    return;
  std::fputc('\n', stderr);
  progress.lineShown = false;
}

} // namespace

void startProgress(uint64_t totalBytes, bool wanted) {
  progress = ProgressState{};
  if (!wanted || totalBytes <= kProgressThreshold || !isatty(STDERR_FILENO))
    return;
  progress.active = true;
  progress.total = totalBytes;
  progress.started = Clock::now();
  progress.lastDrawn = progress.started - kRedrawInterval;
  setProgressLineBreaker(breakProgressLine);
}

void reportProgress(uint64_t bytesDone) {
  if (!progress.active)
    return;
  progress.done = bytesDone < progress.total ? bytesDone : progress.total;
  const Clock::time_point now = Clock::now();
  if (now - progress.lastDrawn < kRedrawInterval)
    return;
  // 100% is shown only once the run has completed.
  int percent = static_cast<int>(progress.done * 100 / progress.total);
  if (percent > 99)
    percent = 99;
  draw(percent, now);
}

void finishProgress(bool completed) {
  if (!progress.active)
    return;
  if (completed) {
    progress.done = progress.total;
    draw(100, Clock::now());
  }
  breakProgressLine();
  progress.active = false;
  setProgressLineBreaker(nullptr);
}

} // namespace cli
