// Breakpoints: the breakpoint flags of the open table, one per table line
// (lines counted from 1, as the engine's debug callbacks count them), and
// their place in the table's profile. A breakpoint may carry a condition
// (BreakpointConditions); clearing the breakpoint clears its condition.
#pragma once

#include "session/breakpoint_conditions.h"

#include <array>
#include <optional>
#include <vector>

class IniFile;

class Breakpoints {
public:
  static constexpr int kMaxLine = 32766;

  Breakpoints() = default;
  virtual ~Breakpoints() = default;

  // Lines outside 1-kMaxLine hold no breakpoint; setting or clearing one
  // does nothing.
  bool isSet(int line) const;
  void set(int line);
  // 1 when a breakpoint was set on the line and is now cleared, else 0.
  int clear(int line);
  // Clears every line and condition; the profile counts stay.
  void clearAll();
  // The lines that hold a breakpoint, ascending.
  std::vector<int> lines() const;

  // The condition of the line's breakpoint; null for none.
  const BreakpointCondition *condition(int line) const { return conditions_.find(line); }
  // Gives the line a breakpoint with this condition, or takes the
  // condition from its breakpoint (which stays) when there is none.
  void setCondition(int line, const std::optional<BreakpointCondition> &condition);
  const BreakpointConditions &conditions() const { return conditions_; }

  // Sets the lines of the keys BreakPoint1, BreakPoint2, ... of section
  // "BreakPoints", up to the first missing key; lines outside 1-kMaxLine
  // are skipped. The profile count becomes the number of keys read. Then
  // the conditions of the lines that hold a breakpoint.
  void readProfile(const IniFile &profile);
  // Writes the set lines ascending as BreakPoint1, BreakPoint2, ... and
  // deletes the keys after them up to the profile count, so a shorter list
  // leaves no keys of a longer one behind. The conditions go to a section
  // of their own, written only when there are or were some.
  void writeProfile(IniFile &profile);
  int profileCount() const { return profileCount_; }
  // The set is to be written to another profile (the table got a new name):
  // the profile count becomes the number of keys that profile holds, so the
  // next write leaves none of them behind. The lines stay.
  void takeOverProfile(const IniFile &profile);

  // Keeps breakpoints with their text when lines are inserted or removed:
  // a gain of n lines moves the flags of firstLine onwards down by n and
  // clears the n new lines; a loss of n lines drops the flags of lines
  // firstLine .. firstLine + n - 1 and moves the later ones up by n. The
  // conditions move with their breakpoints.
  void shift(int firstLine, int lineCountChange);

private:
  static bool holds(int line) { return line >= 1 && line <= kMaxLine; }

  std::array<unsigned char, kMaxLine> flags_{};
  int profileCount_ = 0;
  BreakpointConditions conditions_;
};
