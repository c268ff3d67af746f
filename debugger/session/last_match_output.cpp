#include "session/last_match_output.h"

#include <algorithm>
#include <utility>

namespace {

// The engine's back buffer holds at most this many cells; only a text
// that long can have lost its oldest part meanwhile.
constexpr qsizetype kBackBufferCells = 19999;
// How far the oldest part is looked for: more than any one stop adds.
constexpr qsizetype kShiftSearched = 4096;

} // namespace

QByteArray LastMatchOutput::pendingOutput(TableHandle handle) {
  constexpr int kBytes = 2 * kBackBufferCells;
  QByteArray pending(kBytes + 1, '\0');
  pending.truncate(std::max(0, int(VelQueryOutput(handle, pending.data(), kBytes))));
  return pending;
}

std::optional<qsizetype> LastMatchOutput::Range::startInTail(qsizetype pendingSize,
                                                             qsizetype tailSize) const {
  if (length <= 0 || start + length != pendingSize) {
    return std::nullopt;
  }
  return std::max<qsizetype>(0, start - (pendingSize - tailSize));
}

LastMatchOutput::Range LastMatchOutput::produced(const QByteArray &before, const QByteArray &now) {
  if (now.startsWith(before)) {
    return {before.size(), now.size() - before.size()};
  }
  // A full buffer passed its oldest text on while the newest came in.
  if (now.size() >= kBackBufferCells) {
    const qsizetype most = std::min(before.size(), kShiftSearched);
    for (qsizetype shift = 1; shift <= most; ++shift) {
      const QByteArrayView kept = QByteArrayView(before).sliced(shift);
      if (QByteArrayView(now).startsWith(kept)) {
        return {kept.size(), now.size() - kept.size()};
      }
    }
  }
  // A back command took the newest text into the input: what follows the
  // part both still share is new.
  const auto common = std::mismatch(before.begin(), before.end(), now.begin(), now.end());
  const qsizetype start = common.second - now.begin();
  return {start, now.size() - start};
}

std::optional<LastMatchOutput::Range> LastMatchOutput::stop(std::int64_t matches, bool atMatch,
                                                            const QByteArray &pending) {
  if (!atMatch) {
    // Inside the replacement of the last match reported.
    if (atMatchNumber_ != matches) {
      return std::nullopt;
    }
    return produced(atMatch_, pending);
  }
  if (atMatchNumber_ != matches) {
    atPreviousMatch_ = std::exchange(atMatch_, pending);
    previousMatchNumber_ = std::exchange(atMatchNumber_, matches);
  }
  if (previousMatchNumber_ != matches - 1 || previousMatchNumber_ < 1) {
    return std::nullopt;
  }
  return produced(atPreviousMatch_, pending);
}
