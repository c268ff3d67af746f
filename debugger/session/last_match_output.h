// LastMatchOutput: the part of the output at a stop that the last match
// produced, so that the output window can show it marked. The engine's
// query gives only its pending output (the text not yet passed on, the
// newest last), so the part is found by comparing that text at this stop
// with the same text at the stop where the match was reported. When the
// run did not stop there (Go to a breakpoint), the part is not known.
//
// The part also holds what the input passed on unmatched after the
// replacement, up to the next match, and text that a back command took
// into the input and that came out again unchanged is not counted as new:
// the pending text alone cannot tell these apart.
#pragma once

#include "velora.h"

#include <QByteArray>
#include <cstdint>
#include <optional>

class LastMatchOutput {
public:
  struct Range {
    qsizetype start = 0; // bytes of the pending text
    qsizetype length = 0;
    bool operator==(const Range &) const = default;

    // Where the part begins in the last `tailSize` bytes of the pending
    // text of `pendingSize` bytes (the output window shows only that
    // tail): 0 when it began before them; nothing for an empty part or
    // one that does not end with the text.
    std::optional<qsizetype> startInTail(qsizetype pendingSize, qsizetype tailSize) const;
  };

  // A new run: nothing is known.
  void clear() { *this = LastMatchOutput(); }

  // A stop. `matches`: the matches reported in the run so far; `atMatch`:
  // the stop is the report of the last of them, before its replacement
  // has run (else a new line inside it); `pending`: the whole pending
  // output. Returns the bytes of `pending` that the last match whose
  // replacement has run (at least in part) produced. The same stop may
  // ask again (a window opened at the stop).
  std::optional<Range> stop(std::int64_t matches, bool atMatch, const QByteArray &pending);

  // The part of `now` that came after `before`.
  static Range produced(const QByteArray &before, const QByteArray &now);

  // The engine's whole pending output (its back buffer holds at most
  // 19,999 cells, at most two bytes each); valid inside a debug callback.
  static QByteArray pendingOutput(TableHandle handle);

private:
  // The pending text at the report of the last match the run stopped at,
  // and at the one before.
  QByteArray atMatch_;
  std::int64_t atMatchNumber_ = -1;
  QByteArray atPreviousMatch_;
  std::int64_t previousMatchNumber_ = -1;
};
