// BreakpointConditions: the line map and its profile section.
#include "session/breakpoint_conditions.h"

#include "platform/ini_file.h"

namespace {

const QString kSection = QStringLiteral("BreakPointConditions");

QString keyFor(int number) { return QStringLiteral("Condition%1").arg(number); }

int countKeys(const IniFile &profile) {
  int count = 0;
  while (profile.contains(kSection, keyFor(count + 1))) {
    ++count;
  }
  return count;
}

} // namespace

// The pointer leads into the map and is good only until the line's condition is removed or clear
// or shift discards the entries.
const BreakpointCondition *BreakpointConditions::find(int line) const {
  const auto found = conditions_.find(line);
  return found == conditions_.end() ? nullptr : &found->second;
}

void BreakpointConditions::set(int line, const BreakpointCondition &condition) {
  conditions_.insert_or_assign(line, condition);
}

std::vector<int> BreakpointConditions::lines() const {
  std::vector<int> result;
  result.reserve(conditions_.size());
  for (const auto &entry : conditions_) {
    result.push_back(entry.first);
  }
  return result;
}

void BreakpointConditions::readProfile(const IniFile &profile) {
  int count = 0;
  while (profile.contains(kSection, keyFor(count + 1))) {
    // The key is counted before its value is examined, so a malformed value does not end the
    // reading.
    QString value = profile.readString(kSection, keyFor(++count)).trimmed();
    const qsizetype blank = value.indexOf(u' ');
    bool isLine = false;
    const int line = value.left(blank).toInt(&isLine);
    const std::optional<BreakpointCondition> condition =
        blank < 0 ? std::nullopt : BreakpointCondition::parse(value.mid(blank + 1));
    if (isLine && condition) {
      set(line, *condition);
    }
  }
  profileCount_ = count;
}

void BreakpointConditions::writeProfile(IniFile &profile) {
  int number = 0;
  for (const auto &[line, condition] : conditions_) {
    // The condition goes in last, so a %1 or %2 in its text is not taken for a place to fill.
    profile.writeString(kSection, keyFor(++number),
                        QStringLiteral("%1 %2").arg(line).arg(condition.format()));
  }
  for (int stale = number + 1; stale <= profileCount_; ++stale) {
    profile.removeKey(kSection, keyFor(stale));
  }
}

void BreakpointConditions::takeOverProfile(const IniFile &profile) {
  profileCount_ = countKeys(profile);
}

void BreakpointConditions::shift(int firstLine, int lineCountChange, int lastLine) {
  if (lineCountChange == 0) {
    return;
  }
  std::map<int, BreakpointCondition> moved;
  const long long change = lineCountChange;
  for (const auto &[line, condition] : conditions_) {
    long long to = line;
    if (line >= firstLine) {
      if (change < 0 && line < firstLine - change) {
        continue; // its line was removed
      }
      to = line + change;
    }
    if (to >= 1 && to <= lastLine) {
      moved.insert_or_assign(int(to), condition);
    }
  }
  conditions_ = std::move(moved);
}
