// HitCounts: how often a debug run was on each table line. The match
// callback counts a match for the change that matched; the line callback
// counts the lines a replacement reaches (its continuation lines, the
// defines it calls, the begin section). After a run that went through its
// whole input, the lines holding a change that never matched are known:
// the rules that never fire.
//
// Lines are counted from 1, as the engine's callbacks count them. A run
// calls startRun, then countMatch and countReach from the callbacks, then
// finishRun when the input is used up.
#pragma once

#include "table_model.h"

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

class HitCounts {
public:
  // A run of this table text (its file form) begins: the counts of the last
  // run go, and the lines that hold a change are read from the text.
  void startRun(const QByteArray &tableText);
  // The same from the text's model, where the caller has read it already.
  void startRun(const lint::TableModel &model);
  // The engine reports a change's match at the line of its replacement
  // code. That is a line below the wedge when the replacement starts on a
  // continuation line, and for a change without replacement the line of
  // the code after it (a group header; the last of the comment lines after
  // the last change). Such a match counts for the change: every line after
  // a change up to the next entry (change, define, begin section) is the
  // change's. The callbacks come at every match: each is one increment.
  void countMatch(int line) {
    if (unsigned(line) < lines_.size()) {
      ++lines_[unsigned(line)].matches;
    } else if (line > 0) {
      ++at(line).matches;
    }
  }
  void countReach(int line) {
    if (unsigned(line) < lines_.size()) {
      ++lines_[unsigned(line)].reaches;
    } else if (line > 0) {
      ++at(line).reaches;
    }
  }
  // The run used up its input: a change without a match never fires on it.
  void finishRun() { finished_ = true; }
  // Every count goes to 0 and no line is marked until a run finishes again.
  void clear();

  std::uint64_t matches(int line) const;
  std::uint64_t reaches(int line) const {
    return holds(line) ? lines_[std::size_t(line)].reaches : 0;
  }
  bool holdsChange(int line) const { return holds(line) && lines_[std::size_t(line)].change; }
  // After a finished run: the line holds a change that did not match once.
  bool neverMatched(int line) const { return finished_ && holdsChange(line) && matches(line) == 0; }
  // The number beside the line: the matches of a line that holds a change
  // or was matched, else the times a replacement reached it; nothing when
  // there is no count to show.
  std::optional<std::uint64_t> shownCount(int line) const;
  bool finished() const { return finished_; }
  // Whether any line has a count or a mark to show.
  bool isEmpty() const;

  // Keeps the counts with their lines while the table is edited, as the
  // breakpoints are kept: a gain of n lines moves the lines from firstLine
  // on down by n; a loss of n drops lines firstLine .. firstLine + n - 1
  // and moves the later ones up.
  void shift(int firstLine, int lineCountChange);

private:
  struct Line {
    std::uint64_t matches = 0; // as the match callback reported them
    std::uint64_t reaches = 0;
    bool change = false;    // the line holds a change (its wedge)
    bool ofAChange = false; // a line after a change, whose matches are the change's
    int changeEnd = 0;      // of a change: the line after its last line
  };

  bool holds(int line) const { return line > 0 && line < int(lines_.size()); }
  Line &at(int line) {
    if (line >= int(lines_.size())) {
      Line after;
      after.ofAChange = lastEntryIsAChange_;
      lines_.resize(std::size_t(line) + 1, after);
    }
    return lines_[std::size_t(line)];
  }

  // Moves the matches reported on the lines after a change to the change
  // and forgets which lines are whose.
  void foldIntoChanges();

  std::vector<Line> lines_; // index 0 unused
  // The lines after the table's last entry are the last change's (when it
  // is a change): the engine may report its match on one of them.
  bool lastEntryIsAChange_ = false;
  bool finished_ = false;
};
