// Breakpoint and error-position shifts from the document's change
// notifications. QTextDocument reports each change after it is made and
// merges the edits of one edit block into one range, so the tracker keeps
// the previous text and compares the range's old and new lines.
#include "session/line_tracker.h"

#include "session/breakpoints.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdint>

namespace {

// Comparing lines costs (old lines × new lines); beyond this the range is
// taken as one edit.
constexpr qsizetype kMaxCompared = qsizetype(1) << 22;

// Pieces of a text: each line with its "\n", the last one without.
struct Pieces {
  QList<QStringView> lines;
  std::vector<int> starts; // character index of each piece, plus the end
};

Pieces piecesOf(const QString &text) {
  Pieces pieces;
  qsizetype start = 0;
  while (start < text.size()) {
    const qsizetype end = text.indexOf(u'\n', start);
    const qsizetype stop = end < 0 ? text.size() : end + 1;
    pieces.lines.append(QStringView(text).mid(start, stop - start));
    pieces.starts.push_back(int(start));
    start = stop;
  }
  pieces.starts.push_back(int(text.size()));
  return pieces;
}

int lineEndsIn(QStringView text) { return int(text.count(u'\n')); }

// The edit that turns `before` into `after`, without the characters both
// keep at its ends; `position` is where both begin.
TextEdit editBetween(int position, QStringView before, QStringView after) {
  qsizetype head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) {
    ++head;
  }
  qsizetype tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  const QStringView removed = before.mid(head, before.size() - head - tail);
  const QStringView added = after.mid(head, after.size() - head - tail);
  return {position + int(head), int(removed.size()), int(added.size()),
          lineEndsIn(added) - lineEndsIn(removed)};
}

// Pairs of matching pieces (old index, new index) of a longest common
// subsequence, ascending.
std::vector<std::pair<int, int>> matchingPieces(const Pieces &before, const Pieces &after) {
  const int n = int(before.lines.size());
  const int m = int(after.lines.size());
  std::vector<std::uint16_t> length(size_t(n + 1) * size_t(m + 1), 0);
  const auto at = [m](int i, int j) { return size_t(i) * size_t(m + 1) + size_t(j); };
  for (int i = n - 1; i >= 0; --i) {
    for (int j = m - 1; j >= 0; --j) {
      length[at(i, j)] = before.lines[i] == after.lines[j]
                             ? std::uint16_t(length[at(i + 1, j + 1)] + 1)
                             : std::max(length[at(i + 1, j)], length[at(i, j + 1)]);
    }
  }
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0, j = 0; i < n && j < m;) {
    if (before.lines[i] == after.lines[j]) {
      pairs.emplace_back(i++, j++);
    } else if (length[at(i + 1, j)] >= length[at(i, j + 1)]) {
      ++i;
    } else {
      ++j;
    }
  }
  return pairs;
}

} // namespace

std::vector<TextEdit> splitChange(int position, const QString &removed, const QString &added) {
  const Pieces before = piecesOf(removed);
  const Pieces after = piecesOf(added);
  std::vector<TextEdit> edits;
  const auto addEdit = [&](int oFrom, int oTo, int nFrom, int nTo) {
    const int oStart = before.starts[size_t(oFrom)];
    const int nStart = after.starts[size_t(nFrom)];
    const TextEdit edit = editBetween(
        position + nStart, QStringView(removed).mid(oStart, before.starts[size_t(oTo)] - oStart),
        QStringView(added).mid(nStart, after.starts[size_t(nTo)] - nStart));
    if (edit.charsRemoved != 0 || edit.charsAdded != 0) {
      edits.push_back(edit);
    }
  };
  const int n = int(before.lines.size());
  const int m = int(after.lines.size());
  if (qsizetype(n) * m > kMaxCompared) {
    addEdit(0, n, 0, m);
    return edits;
  }
  int i = 0;
  int j = 0;
  for (const auto &[oi, nj] : matchingPieces(before, after)) {
    if (oi > i || nj > j) {
      addEdit(i, oi, j, nj);
    }
    i = oi + 1;
    j = nj + 1;
  }
  if (i < n || j < m) {
    addEdit(i, n, j, m);
  }
  return edits;
}

LineShift breakpointShiftFor(const TextEdit &edit, int line, int column) {
  return {line + (column > 0 ? 1 : 0), edit.lineCountChange};
}

PositionShift errorShiftFor(const TextEdit &edit) {
  return {edit.position, edit.charsAdded - edit.charsRemoved};
}

LineTracker::LineTracker(QTextDocument &document, Breakpoints &breakPoints)
    : QObject(&document), document_(document), breakPoints_(breakPoints),
      text_(documentText(0, document.characterCount() - 1)) {
  connect(&document, &QTextDocument::contentsChange, this, &LineTracker::onContentsChange);
}

QString LineTracker::documentText(int from, int to) const {
  QTextCursor cursor(&document_);
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

void LineTracker::onContentsChange(int position, int charsRemoved, int charsAdded) {
  // A reported range may take in the document's closing paragraph mark.
  const int length = document_.characterCount() - 1;
  position = std::clamp(position, 0, int(text_.size()));
  charsRemoved = std::clamp(charsRemoved, 0, int(text_.size()) - position);
  charsAdded = std::clamp(charsAdded, 0, std::max(length - position, 0));
  const QString removed = text_.mid(position, charsRemoved);
  const QString added = documentText(position, position + charsAdded);
  text_.replace(position, charsRemoved, added);
  if (text_.size() != length) { // out of step: start again from the text
    text_ = documentText(0, length);
  }
  for (const TextEdit &edit : splitChange(position, removed, added)) {
    apply(edit);
  }
}

void LineTracker::apply(const TextEdit &edit) {
  const PositionShift errors = errorShiftFor(edit);
  if (errors.lengthChange != 0 && errorShift_) {
    errorShift_(errors);
  }
  if (edit.lineCountChange == 0) {
    return;
  }
  // The text before the edit is as the document now holds it.
  const QTextBlock block = document_.findBlock(edit.position);
  const int line = block.isValid() ? block.blockNumber() + 1 : document_.blockCount();
  const int column = block.isValid() ? edit.position - block.position() : 0;
  const LineShift shift = breakpointShiftFor(edit, line, column);
  breakPoints_.shift(shift.firstLine, shift.lineCountChange);
  Q_EMIT linesShifted(shift.firstLine, shift.lineCountChange);
}
