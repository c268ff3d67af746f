/*
 * Credits a reported match to the change that owns the reported line, and keeps the counts aligned
 * while the table is edited. startRun marks the change lines and the lines they own; countMatch
 * then just adds at the reported line, and matches() sums a change's range when asked. shift first
 * folds those sums into the change lines, because the ranges are stored as line numbers that an
 * edit would make stale.
 */
#include "session/hit_counts.h"

#include <algorithm>
#include <limits>
#include <string_view>

void HitCounts::startRun(const QByteArray &tableText) {
  startRun(
      lint::readTableModel(std::string_view(tableText.constData(), std::size_t(tableText.size()))));
}

void HitCounts::startRun(const lint::TableModel &model) {
  std::vector<int> entryLines; // ascending, as the model lists its entries
  for (const lint::Entry &entry : model.entries) {
    entryLines.push_back(entry.line);
  }
  const int lastLine = entryLines.empty() ? 0 : entryLines.back();
  lines_.assign(std::size_t(lastLine) + 1, Line{});
  for (std::size_t i = 0; i < model.entries.size(); ++i) {
    if (model.entries[i].kind != lint::EntryKind::Change) {
      continue;
    }
    const int line = entryLines[i];
    // The last change owns the lines counted beyond the table's last entry.
    const int end = i + 1 < entryLines.size() ? entryLines[i + 1] : std::numeric_limits<int>::max();
    lines_[std::size_t(line)].change = true;
    lines_[std::size_t(line)].changeEnd = end;
    for (int after = line + 1; after < std::min(end, lastLine + 1); ++after) {
      lines_[std::size_t(after)].ofAChange = true;
    }
  }
  lastEntryIsAChange_ =
      !model.entries.empty() && model.entries.back().kind == lint::EntryKind::Change;
  finished_ = false;
}

std::uint64_t HitCounts::matches(int line) const {
  if (!holds(line) || lines_[std::size_t(line)].ofAChange) {
    return 0;
  }
  const Line &l = lines_[std::size_t(line)];
  std::uint64_t total = l.matches;
  // The last change's end is the largest int, so the vector's current size is the real bound; it
  // includes lines that countMatch added beyond the last entry.
  const int end = std::min(l.changeEnd, int(lines_.size()));
  for (int after = line + 1; after < end; ++after) {
    total += lines_[std::size_t(after)].matches;
  }
  return total;
}

void HitCounts::foldIntoChanges() {
  for (int line = 1; line < int(lines_.size()); ++line) {
    Line &l = lines_[std::size_t(line)];
    if (l.change) {
      l.matches = matches(line);
    }
  }
  for (Line &l : lines_) {
    if (l.ofAChange) {
      l.matches = 0;
      l.ofAChange = false;
    }
    l.changeEnd = 0;
  }
  lastEntryIsAChange_ = false;
}

void HitCounts::clear() {
  // Which lines hold a change stays: a run that goes on counts again.
  for (Line &line : lines_) {
    line.matches = 0;
    line.reaches = 0;
  }
  finished_ = false;
}

std::optional<std::uint64_t> HitCounts::shownCount(int line) const {
  if (!holds(line)) {
    return std::nullopt;
  }
  const Line &l = lines_[std::size_t(line)];
  const std::uint64_t matched = matches(line);
  // A zero is shown just for a change after a finished run, and it takes precedence over that
  // line's reaches.
  if (matched > 0 || (l.change && finished_)) {
    return matched;
  }
  if (l.reaches > 0) {
    return l.reaches;
  }
  return std::nullopt;
}

bool HitCounts::isEmpty() const {
  for (int line = 1; line < int(lines_.size()); ++line) {
    if (shownCount(line)) {
      return false;
    }
  }
  return true;
}

void HitCounts::shift(int firstLine, int lineCountChange) {
  // The run that read the table's lines is over: what a later match belongs
  // to is read again from the edited text when the next run starts.
  foldIntoChanges();
  if (lineCountChange == 0 || firstLine < 1 || firstLine >= int(lines_.size())) {
    return;
  }
  const auto first = lines_.begin() + firstLine;
  if (lineCountChange > 0) {
    lines_.insert(first, std::size_t(lineCountChange), Line{});
    return;
  }
  const int removed = std::min(-lineCountChange, int(lines_.size()) - firstLine);
  lines_.erase(first, first + removed);
}
