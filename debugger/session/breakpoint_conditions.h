// BreakpointConditions: the conditions of the open table's breakpoints,
// one at most a line, and their section "BreakPointConditions" of the
// table's profile: keys Condition1, Condition2, ... without gaps, each
// value a line number, a blank and the condition's text, ascending by
// line. A table without conditions has no such section, so a profile
// written by a debugger that knows none reads the same.
#pragma once

#include "session/breakpoint_condition.h"

#include <map>
#include <vector>

class IniFile;

class BreakpointConditions {
public:
  // The line's condition; null when it has none.
  const BreakpointCondition *find(int line) const;
  void set(int line, const BreakpointCondition &condition);
  void remove(int line) { conditions_.erase(line); }
  void clear() { conditions_.clear(); }
  bool empty() const { return conditions_.empty(); }
  // The lines that carry a condition, ascending.
  std::vector<int> lines() const;

  // Adds the conditions of the profile's keys up to the first missing
  // one; a value that does not read as a line and a condition is passed
  // over. The profile count becomes the number of keys read.
  void readProfile(const IniFile &profile);
  // Writes the conditions and deletes the keys after them up to the
  // profile count; nothing at all when there are none and were none.
  void writeProfile(IniFile &profile);
  // The conditions are to be written to another profile: the count
  // becomes that profile's.
  void takeOverProfile(const IniFile &profile);

  // Moves the conditions with their lines as Breakpoints::shift moves the
  // flags; a condition moved past `lastLine`, or on a removed line, goes.
  void shift(int firstLine, int lineCountChange, int lastLine);

private:
  std::map<int, BreakpointCondition> conditions_;
  int profileCount_ = 0;
};
