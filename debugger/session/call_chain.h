// CallChain: how the run got to the line it stands at, followed from the
// engine's callbacks: the match callback starts a replacement on its
// change's line; the line callback reports every new line, and a new line
// inside a define, reached from a line that calls that define with do, is
// a call one level deeper; a line of a define (or change) further out is
// the return to it. The engine reports only lines, so a define that calls
// itself from a line of its own body is seen as a call when execution
// comes back to the define's header line.
#pragma once

#include "session/table_outline.h"

#include <vector>

class CallChain {
public:
  struct Frame {
    int line = 0;    // the line the frame stands at (for outer frames, the do's line)
    int define = -1; // the define whose code it runs, -1 for a change or the begin section
  };

  void clear() { frames_.clear(); }
  // The match callback: a replacement starts at `line`.
  void enterChange(int line, const TableOutline &outline);
  // The line callback: execution reached `line`.
  void reachLine(int line, const TableOutline &outline);
  // Innermost first: the line the run stands at, then every do on the way
  // in, then the change's line.
  std::vector<Frame> innermostFirst() const;

private:
  std::vector<Frame> frames_; // outermost first
};
