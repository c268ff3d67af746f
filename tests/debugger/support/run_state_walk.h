// Puts a run that no engine drives into the state a test needs, through
// the allowed changes only, so that the state's checked setter holds.
#pragma once

#include "session/debug_run.h"

#include <deque>
#include <map>

inline void walkRunTo(DebugRun &run, RunState target) {
  std::map<RunState, RunState> cameFrom;
  std::deque<RunState> queue{run.state()};
  cameFrom.emplace(run.state(), run.state());
  while (!queue.empty() && cameFrom.count(target) == 0) {
    const RunState from = queue.front();
    queue.pop_front();
    for (const RunState to : kAllRunStates) {
      if (cameFrom.count(to) == 0 && isAllowedTransition(from, to)) {
        cameFrom.emplace(to, from);
        queue.push_back(to);
      }
    }
  }
  std::deque<RunState> path;
  for (RunState at = target; at != run.state(); at = cameFrom.at(at)) {
    path.push_front(at);
  }
  for (const RunState next : path) {
    run.setState(next);
  }
}
