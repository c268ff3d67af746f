// The line is drawn under the standard error lock, like every message of
// the workers; a message breaks it off (the breaker below) and the next
// draw starts it again on a line of its own.
#include "corpus_progress.h"

#include <cstdio>
#include <mutex>
#include <unistd.h>

#include "diagnostics.h"

namespace cli {
namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

// Whether a progress line stands unfinished; guarded by the lock.
bool lineStands = false;

void breakLine() {
  if (!lineStands)
    return;
  std::fputc('\n', stderr);
  lineStands = false;
}

} // namespace

CorpusProgress::CorpusProgress(size_t totalFiles, uint64_t totalBytes)
    : totalFiles_(totalFiles), totalBytes_(totalBytes), started_(Clock::now()) {
  shown_ = isatty(STDERR_FILENO) != 0;
  if (shown_)
    setProgressLineBreaker(breakLine);
}

CorpusProgress::~CorpusProgress() {
  if (shown_)
    setProgressLineBreaker(nullptr);
}

void CorpusProgress::draw() {
  if (!shown_)
    return;
  const double seconds = std::chrono::duration<double>(Clock::now() - started_).count();
  const double megabytes = static_cast<double>(bytes_.load(std::memory_order_relaxed)) / kMegabyte;
  std::lock_guard<std::mutex> hold(standardErrorLock());
  std::fprintf(stderr, "\r%zu of %zu files, %.1f of %.1f MB, %.1f MB/s ",
               files_.load(std::memory_order_relaxed), totalFiles_, megabytes,
               static_cast<double>(totalBytes_) / kMegabyte,
               seconds > 0 ? megabytes / seconds : 0.0);
  std::fflush(stderr);
  lineStands = true;
}

void CorpusProgress::finish() {
  if (!shown_)
    return;
  draw();
  std::lock_guard<std::mutex> hold(standardErrorLock());
  breakLine();
  std::fflush(stderr);
}

} // namespace cli
