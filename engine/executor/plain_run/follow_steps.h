// The debug callbacks of a plain run's matches, each made with the state
// written back where a query reads it, so that one returning 0 stops the
// run where the slow way stops it. A part of the plain run (executor/plain_run.cpp), the
// one file that includes it.
#pragma once

#ifndef VELORA_PLAIN_RUN_PARTS
#error "a part of executor/plain_run.cpp, included by it alone"
#endif

#include "executor/host_stop.h"
#include "executor/plain_run/position_steps.h"
#include "executor/plain_run/replacement_steps.h"
#include "instructions/code_format.h"

namespace vel {
namespace {

void keepProgress(EngineState &s, StagedOutput &out, const PlainProgress &p, int32_t group);

// Calls a debug callback with what the queries read as the slow way has
// it there: the cursor after the match, the matched length, the line, and
// the output so far, which is passed on only where a query reads it
// (CollectedOutputScope): at every match it would cost more than the rest
// of the match. The rest of the progress (the counts, the pending capital,
// the match record), which only the run reads, stays in the locals while
// the run goes on; a 0 result writes it back and stops the run where the
// slow way stops it, the replacement to resume at its word `resumeAt`.
[[gnu::always_inline]] inline void callWithStateKept(EngineState &s, StagedOutput &out,
                                                     const PlainProgress &p,
                                                     const Followed &followed,
                                                     VelDebugCallback callback, int32_t line,
                                                     int32_t resumeAt) {
  s.inputCursor = p.at;
  s.match.matchedLength = p.lastWon->rest + 1;
  s.currentLine = line;
  if (callback(followed.handle, line) != 0)
    return;
  out.pass();
  keepProgress(s, out, p, followed.group);
  stopForHost(s, resumeAt);
}

// The words of a replacement that reaches other lines, one at a time as
// the interpreter walks them: before each, the line callback when its line
// is not the one last reported (a command's parameter is no word of its
// own); each word counts one unit of work.
[[gnu::noinline]] void emitAcrossLines(EngineState &s, StagedOutput &out,
                                       const CandidateIndex::Plain &won, const Followed &followed,
                                       Increments &increments, PlainProgress &p,
                                       const Cell *matched) {
  const CodeWord *words = s.code.data() + won.replacement;
  for (int32_t k = 0; k < won.replacementLength;) {
    const int32_t line = lineOfPosition(s.lineTable, won.replacement + k);
    if (line != s.currentLine)
      callWithStateKept(s, out, p, followed, s.lineCallback, line, won.replacement + k);
    k = runWord(s, out, increments, words, k, matched, won.rest + 1, p.capitalise, p.countdown);
  }
}

// The debug callbacks of a match the plain run has found (the cursor and
// counts in `p` are those after the group trial): the match callback with
// the replacement's line, then the line callback where the replacement's
// words reach a line other than the one last reported. True when the
// words have been emitted here (and `p` counts them), false when the
// caller emits them.
[[gnu::always_inline]] inline bool followMatch(EngineState &s, StagedOutput &out,
                                               const CandidateIndex::Plain &won,
                                               const Followed &followed, Increments &increments,
                                               PlainProgress &p, const Cell *matched) {
  if (s.matchCallback)
    callWithStateKept(s, out, p, followed, s.matchCallback, won.line, won.replacement);
  if (!s.lineCallback || won.replacementLength == 0)
    return false;
  if (!won.wordsOnOneLine) {
    emitAcrossLines(s, out, won, followed, increments, p, matched);
    return true;
  }
  if (won.line != s.currentLine)
    callWithStateKept(s, out, p, followed, s.lineCallback, won.line, won.replacement);
  return false;
}

// The debug callbacks of a match taken by takeDecidedRun(), whose words
// are packed character words on one line: as followMatch() makes them,
// with `p` the progress after the group trial.
[[gnu::always_inline]] inline void followDecided(EngineState &s, StagedOutput &out,
                                                 const Followed &followed,
                                                 const CandidateIndex::Plain &won,
                                                 const PlainProgress &p) {
  if (s.matchCallback)
    callWithStateKept(s, out, p, followed, s.matchCallback, won.line, won.replacement);
  if (s.lineCallback && won.replacementLength != 0 && won.line != s.currentLine)
    callWithStateKept(s, out, p, followed, s.lineCallback, won.line, won.replacement);
}

// The debug callbacks of the match `won` taken at `matchedFrom` (the
// progress is that after the group trial). True when they emitted its
// words too.
[[gnu::always_inline]] inline bool followTaken(EngineState &s, const PlainLoop &loop,
                                               StagedOutput &out, Increments &increments,
                                               PlainProgress &p, const CandidateIndex::Plain &won,
                                               int32_t matchedFrom) {
  PlainProgress now{p.at, p.countdown, p.capitalise, p.cell, p.folded, &won};
  const bool emitted =
      followMatch(s, out, won, loop.followed, increments, now, loop.window + matchedFrom);
  p.capitalise = now.capitalise;
  p.countdown = now.countdown;
  return emitted;
}

} // namespace
} // namespace vel
