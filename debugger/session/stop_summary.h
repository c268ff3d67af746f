// StopSummary: what the watch window's sections need of a stop besides the
// engine's answers: the table's outline and names, the call chain of
// defines and the stop's number in the run.
#pragma once

#include "session/call_chain.h"
#include "session/table_names.h"
#include "session/table_outline.h"

#include <vector>

struct StopSummary {
  const TableOutline *outline = nullptr;
  const TableNames *names = nullptr;
  std::vector<CallChain::Frame> chain; // innermost first
  int stop = 0;                        // the stop's number in the run, from 1
};
