// DebugRun: the state of the debugger's one debug run, read by the
// windows to choose between the engine's live state and the files.
#pragma once

#include "session/animate_delay_setting.h"
#include "session/call_chain.h"
#include "session/hit_counts.h"
#include "session/last_match_output.h"
#include "session/run_state.h"
#include "session/table_names.h"
#include "velora.h"

#include <cstdint>
#include <cstdio>

struct DebugRun {
  RunState state() const { return state_; }
  // Changes the state; a change isAllowedTransition refuses is a fault
  // of the caller (an assertion in a debug build).
  void setState(RunState next);
  // Between loading the run's table and unloading it (stopped and
  // stepping back included).
  bool active() const {
    return state_ == RunState::Running || state_ == RunState::Stopped ||
           state_ == RunState::SteppingBack;
  }
  bool stopped() const { return state_ == RunState::Stopped; }
  bool animating() const { return active() && stepMode == StepMode::Animate; }

  StepMode stepMode = StepMode::None;
  bool stopInReplacement = true; // steps also stop at new replacement lines
  int runToLine = -1;            // one-shot target of Run to Cursor
  int stopLine = -1;             // table line of the last stop
  int stopNumber = 0;            // stops of this run so far, the current one included
  RunRequests requests;
  bool runFailed = false;                       // no completion message
  unsigned animateDelay = kDefaultAnimateDelay; // milliseconds between animated steps
  TableHandle tableHandle = nullptr;
  TableNames tableNames;     // the store and switch names of the run's table
  HitCounts hitCounts;       // the matches and reached lines of the last run, per line
  TableOutline tableOutline; // its groups and defines
  CallChain callChain;       // the change and the do's that led to the current line
  int stopsShown = 0;        // stops of this run whose windows were refreshed
  bool binaryTable = false;
  bool utf8Input = false;    // -u
  bool appendOutput = false; // -a
  std::int64_t inputFileLength = 0;
  std::int64_t inputRead = 0;
  std::int64_t inputFileRead = 0; // bytes of the file read (inputRead counts them as delivered)
  std::int64_t inputLastReadStart = 0; // where the last piece read from the file began
  bool inputEndGiven = false;          // the input filter has told the engine the input ended
  bool inputAtEnd = false;
  std::FILE *inputStream = nullptr;
  std::FILE *outputStream = nullptr;
  // What the output window marks at a stop: the matches reported so far,
  // whether the last report was a match (else a new line), and the output
  // the last match produced.
  std::int64_t matchesReported = 0;
  bool atMatch = false;
  LastMatchOutput lastMatchOutput;

private:
  RunState state_ = RunState::Idle;
};
