#include "session/hit_counts.h"

#include "table_model.h"

#include <algorithm>
#include <string_view>

void HitCounts::startRun(const QByteArray &tableText) {
  const lint::TableModel model =
      lint::readTableModel(std::string_view(tableText.constData(), std::size_t(tableText.size())));
  int lastLine = 0;
  for (const lint::Entry &entry : model.entries) {
    lastLine = std::max(lastLine, entry.line);
  }
  for (const lint::Continuation &continuation : model.continuations) {
    lastLine = std::max(lastLine, continuation.line);
  }
  lines_.assign(std::size_t(lastLine) + 1, Line{});
  for (const lint::Entry &entry : model.entries) {
    if (entry.kind == lint::EntryKind::Change) {
      lines_[std::size_t(entry.line)].change = true;
    }
  }
  // The continuations come in the order of their lines, so those of one
  // change follow each other.
  continuations_.clear();
  for (const lint::Continuation &continuation : model.continuations) {
    Line &change = lines_[std::size_t(continuation.entryLine)];
    if (!change.change) {
      continue;
    }
    if (change.continuationsBegin == change.continuationsEnd) {
      change.continuationsBegin = change.continuationsEnd = int(continuations_.size());
    }
    continuations_.push_back(continuation.line);
    ++change.continuationsEnd;
    lines_[std::size_t(continuation.line)].ofAChange = true;
  }
  finished_ = false;
}

std::uint64_t HitCounts::matches(int line) const {
  if (!holds(line) || lines_[std::size_t(line)].ofAChange) {
    return 0;
  }
  const Line &l = lines_[std::size_t(line)];
  std::uint64_t total = l.matches;
  for (int i = l.continuationsBegin; i < l.continuationsEnd; ++i) {
    total += lines_[std::size_t(continuations_[std::size_t(i)])].matches;
  }
  return total;
}

void HitCounts::foldContinuations() {
  for (Line &line : lines_) {
    for (int i = line.continuationsBegin; i < line.continuationsEnd; ++i) {
      Line &continuation = lines_[std::size_t(continuations_[std::size_t(i)])];
      line.matches += continuation.matches;
      continuation.matches = 0;
    }
    line.continuationsBegin = line.continuationsEnd = 0;
    line.ofAChange = false;
  }
  continuations_.clear();
}

void HitCounts::clear() {
  // Which lines hold a change stays: a run that goes on counts again.
  for (Line &line : lines_) {
    line.matches = 0;
    line.reaches = 0;
  }
  finished_ = false;
}

bool HitCounts::shownCount(int line, std::uint64_t &count) const {
  if (!holds(line)) {
    return false;
  }
  const Line &l = lines_[std::size_t(line)];
  const std::uint64_t matched = matches(line);
  if (matched > 0 || (l.change && finished_)) {
    count = matched;
    return true;
  }
  if (l.reaches > 0) {
    count = l.reaches;
    return true;
  }
  return false;
}

bool HitCounts::isEmpty() const {
  std::uint64_t count = 0;
  for (int line = 1; line < int(lines_.size()); ++line) {
    if (shownCount(line, count)) {
      return false;
    }
  }
  return true;
}

void HitCounts::shift(int firstLine, int lineCountChange) {
  // The run that read the table's lines is over: what a later match belongs
  // to is read again from the edited text when the next run starts.
  foldContinuations();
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
