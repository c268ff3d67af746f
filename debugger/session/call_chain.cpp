#include "session/call_chain.h"

void CallChain::enterChange(int line, const TableOutline &outline) {
  frames_.clear();
  frames_.push_back({line, outline.defineAt(line)});
}

void CallChain::reachLine(int line, const TableOutline &outline) {
  const int define = outline.defineAt(line);
  if (frames_.empty()) {
    frames_.push_back({line, define});
    return;
  }
  const Frame &top = frames_.back();
  const bool recursion = define == top.define && line == outline.defineLine(define);
  if (define >= 0 && outline.callsDefine(top.line, define) && (define != top.define || recursion)) {
    frames_.push_back({line, define});
    return;
  }
  // A return, or a move within the code it runs: the innermost frame that
  // runs this line's code goes on at it.
  for (std::size_t i = frames_.size(); i-- > 0;) {
    if (frames_[i].define == define) {
      frames_.resize(i + 1);
      frames_.back().line = line;
      return;
    }
  }
  frames_.assign(1, Frame{line, define});
}

std::vector<CallChain::Frame> CallChain::innermostFirst() const {
  return {frames_.rbegin(), frames_.rend()};
}
