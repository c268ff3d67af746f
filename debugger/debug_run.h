// DebugRun: the state of the debugger's one debug run, read by the
// windows to choose between the engine's live state and the files.
#pragma once

#include "animate_delay_setting.h"
#include "table_names.h"
#include "velora.h"

#include <cstdint>
#include <cstdio>

struct DebugRun {
  bool running = false;                         // between loading the run's table and unloading it
  bool goRequested = false;                     // a stopped run was asked to continue
  bool stepMode = false;                        // stop at the next callback that qualifies
  bool animate = false;                         // show each qualifying line, sleep, go on
  bool stopInReplacement = true;                // steps also stop at new replacement lines
  int runToLine = -1;                           // one-shot target of Run to Cursor
  int stopLine = -1;                            // table line of the last stop
  bool abortRequested = false;                  // the next callback makes the engine call fail
  bool restartRequested = false;                // start over after the failing call
  bool quitSeen = false;                        // a message pump took the quit request
  bool runFailed = false;                       // no completion message
  unsigned animateDelay = kDefaultAnimateDelay; // milliseconds between animated steps
  TableHandle tableHandle = nullptr;
  TableNames tableNames; // the store and switch names of the run's table
  bool binaryTable = false;
  bool utf8Input = false;    // -u
  bool appendOutput = false; // -a
  std::int64_t inputFileLength = 0;
  std::int64_t inputRead = 0;
  bool inputAtEnd = false;
  std::FILE *inputStream = nullptr;
  std::FILE *outputStream = nullptr;
};
