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
  owner_.resize(std::size_t(lastLine) + 1);
  for (int line = 0; line <= lastLine; ++line) {
    owner_[std::size_t(line)] = line;
  }
  for (const lint::Entry &entry : model.entries) {
    if (entry.kind == lint::EntryKind::Change) {
      lines_[std::size_t(entry.line)].change = true;
    }
  }
  for (const lint::Continuation &continuation : model.continuations) {
    if (lines_[std::size_t(continuation.entryLine)].change) {
      owner_[std::size_t(continuation.line)] = continuation.entryLine;
    }
  }
  finished_ = false;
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
  if (l.matches > 0 || (l.change && finished_)) {
    count = l.matches;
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
  owner_.clear();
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
