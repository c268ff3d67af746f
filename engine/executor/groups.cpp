// Active groups, the begin section and the starting-group rule.
#include "executor/groups.h"

#include <algorithm>

#include "base/engine_abort.h"
#include "executor/input.h"
#include "executor/interpreter.h"
#include "instructions/code_reader.h"
#include "table/name_lists.h"
#include "table/report.h"

namespace vel {
namespace {

int32_t *activeEnd(EngineState &s) { return s.activeGroups.data() + s.activeGroupCount; }

bool groupHasChanges(const EngineState &s, int32_t group) {
  return validGroup(group) && s.groupStart[group] >= 0 && s.groupStart[group] < s.groupEnd[group];
}

// The number of the first group header in the table code (a change mark,
// a group number and a change mark in a row), or 0 when there is none.
int32_t firstGroupHeader(const EngineState &s) {
  const int32_t limit = codeLimit(s);
  for (int32_t i = 0; i + 2 < limit; ++i) {
    const CodeWord w = codeAt(s, i);
    if (w == word(Command::HighBytePrefix)) {
      ++i; // its word is a character, whatever it looks like
      continue;
    }
    if (w == kChangeMark && validGroup(codeAt(s, i + 1)) && codeAt(s, i + 2) == kChangeMark)
      return codeAt(s, i + 1);
  }
  return 0;
}

// A run whose only active group has no changes starts with the first
// group written in the table, or warns that input passes unchanged.
void chooseStartingGroup(EngineState &s) {
  if (s.activeGroupCount != 1 || groupHasChanges(s, s.activeGroups[0]))
    return;
  const int32_t header = firstGroupHeader(s);
  if (header != 0 && header != s.activeGroups[0]) {
    s.activeGroups[0] = header;
    s.firstCharSetValid = false;
    return;
  }
  if (codeLimit(s) > 2) {
    const std::string name = nameOfNumber(s, Groups, s.activeGroups[0]);
    report(Message::DefaultingToEmptyGroup, name.c_str());
  } else {
    report(Message::TableEmpty);
  }
}

} // namespace

void includeGroup(EngineState &s, int32_t group) {
  int32_t *begin = s.activeGroups.data();
  int32_t *end = activeEnd(s);
  int32_t *found = std::find(begin, end, group);
  if (found != end) {
    std::rotate(found, found + 1, end);
  } else if (s.activeGroupCount >= kMaxActiveGroups) {
    report(Message::TooManyActiveGroups, kMaxActiveGroups);
    return;
  } else {
    s.activeGroups[static_cast<size_t>(s.activeGroupCount++)] = group;
  }
  s.firstCharSetValid = false;
}

void excludeGroup(EngineState &s, int32_t group) {
  int32_t *end = activeEnd(s);
  int32_t *found = std::find(s.activeGroups.data(), end, group);
  if (found == end) {
    const std::string name = nameOfNumber(s, Groups, group);
    report(Message::ExcludedGroupNotActive, name.c_str());
    return;
  }
  std::copy(found + 1, end, found);
  --s.activeGroupCount;
  s.firstCharSetValid = false;
}

void resetGroups(EngineState &s) {
  s.activeGroupCount = 0;
  s.firstCharSetValid = false;
}

void runBeginSection(EngineState &s) {
  if (s.resumePoint != kNoPosition) {
    s.resumePoint = executeReplacement(s, 0, s.resumePoint, true);
  } else {
    fillWindow(s);
    if (codeAt(s, 0) == kWedgeMark)
      s.resumePoint = executeReplacement(s, 0, 1, true);
  }
  if (s.resumePoint != kNoPosition)
    return;
  s.begun = true;
  chooseStartingGroup(s);
  // A begin section that ended processing with endfile has finished the
  // run; only a run that would go on needs a group.
  if (s.activeGroupCount == 0 && !s.finished) {
    report(Message::DefaultingToMissingGroup);
    abortRun(1);
  }
}

} // namespace vel
