// Breakpoints: line flags, their shifting and the profile's
// "BreakPoints" section.
#include "session/breakpoints.h"

#include "platform/ini_file.h"

#include <algorithm>
#include <cstdlib>

namespace {

const QString kSection = QStringLiteral("BreakPoints");

QString keyFor(int number) { return QStringLiteral("BreakPoint%1").arg(number); }

} // namespace

bool Breakpoints::isSet(int line) const { return holds(line) && flags_[line - 1] != 0; }

void Breakpoints::set(int line) {
  if (holds(line)) {
    flags_[line - 1] = 1;
  }
}

int Breakpoints::clear(int line) {
  if (!isSet(line)) {
    return 0;
  }
  flags_[line - 1] = 0;
  // A condition left behind would apply again as soon as a breakpoint is set here, since set does
  // not touch conditions.
  conditions_.remove(line);
  return 1;
}

void Breakpoints::clearAll() {
  flags_.fill(0);
  conditions_.clear();
}

void Breakpoints::setCondition(int line, const std::optional<BreakpointCondition> &condition) {
  if (!holds(line)) {
    return;
  }
  if (!condition) {
    conditions_.remove(line);
    return;
  }
  set(line);
  conditions_.set(line, *condition);
}

std::vector<int> Breakpoints::lines() const {
  std::vector<int> result;
  for (int line = 1; line <= kMaxLine; ++line) {
    if (flags_[line - 1] != 0) {
      result.push_back(line);
    }
  }
  return result;
}

void Breakpoints::readProfile(const IniFile &profile) {
  int count = 0;
  for (;;) {
    // -1 stands for a missing key, so a stored -1 ends the reading as well.
    const int line = profile.readInt(kSection, keyFor(count + 1), -1);
    if (line == -1) {
      break;
    }
    ++count;
    set(line); // a hand-edited line outside the flags is skipped
  }
  profileCount_ = count;
  conditions_.readProfile(profile);
  // lines() returns a copy, so removing conditions inside the loop does not disturb it.
  for (const int conditional : conditions_.lines()) {
    if (!isSet(conditional)) {
      conditions_.remove(conditional); // a condition without its breakpoint
    }
  }
}

void Breakpoints::takeOverProfile(const IniFile &profile) {
  int count = 0;
  while (profile.readInt(kSection, keyFor(count + 1), -1) != -1) {
    ++count;
  }
  profileCount_ = count;
  conditions_.takeOverProfile(profile);
}

void Breakpoints::writeProfile(IniFile &profile) {
  int number = 0;
  for (const int line : lines()) {
    profile.writeInt(kSection, keyFor(++number), line);
  }
  for (int stale = number + 1; stale <= profileCount_; ++stale) {
    profile.removeKey(kSection, keyFor(stale));
  }
  conditions_.writeProfile(profile);
}

void Breakpoints::shift(int firstLine, int lineCountChange) {
  if (lineCountChange == 0 || firstLine > kMaxLine) {
    return;
  }
  // Start, change and limit match those of the flags below, which keeps each condition on its
  // breakpoint's line.
  conditions_.shift(std::max(firstLine, 1), lineCountChange, kMaxLine);
  const auto from = flags_.begin() + (std::max(firstLine, 1) - 1);
  const auto end = flags_.end();
  const long long change = lineCountChange;
  // The cap at the number of lines from firstLine on keeps the copies inside the array even for a
  // huge change.
  const auto n = static_cast<std::ptrdiff_t>(std::min<long long>(std::llabs(change), end - from));
  if (change > 0) {
    std::copy_backward(from, end - n, end);
    std::fill(from, from + n, 0);
  } else {
    std::copy(from + n, end, from);
    std::fill(end - n, end, 0);
  }
}
