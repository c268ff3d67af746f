#include "session/input_context_window.h"

#include <algorithm>

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes looked at for a line end at each edge of the part.
constexpr qsizetype kEdgeSearch = 16 * 1024;

} // namespace

qsizetype InputContextWindow::firstLineStart(const QByteArray &head) {
  const qsizetype lineFeed = head.left(kEdgeSearch).indexOf('\n');
  if (lineFeed >= 0) {
    return lineFeed + 1;
  }
  qsizetype start = 0;
  while (start < head.size() && start < 4 && isContinuationByte(head[start])) {
    ++start;
  }
  return start;
}

qsizetype InputContextWindow::lastLineEnd(const QByteArray &tail) {
  const qsizetype from = std::max<qsizetype>(0, tail.size() - kEdgeSearch);
  const qsizetype lineFeed = tail.lastIndexOf('\n');
  if (lineFeed >= from) {
    return lineFeed + 1;
  }
  // Cut before the lead byte of a character the end would split.
  qsizetype end = tail.size();
  for (qsizetype back = 1; back <= 4 && end - back >= 0; ++back) {
    const auto byte = static_cast<unsigned char>(tail[end - back]);
    if (!isContinuationByte(char(byte))) {
      const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      return length > back ? end - back : end;
    }
  }
  return end;
}

InputContextWindow::Part InputContextWindow::around(qint64 matchStart, qint64 matchEnd,
                                                    qint64 fileBytes, const FileReader &read) {
  matchStart = std::clamp<qint64>(matchStart, 0, fileBytes);
  matchEnd = std::clamp<qint64>(matchEnd, matchStart, fileBytes);
  Part part;
  part.fileBytes = fileBytes;
  qint64 start = std::max<qint64>(0, (matchStart / kBlock - kBlocksBefore) * kBlock);
  qint64 end = std::min(fileBytes, (matchEnd / kBlock + 1 + kBlocksAfter) * kBlock);
  // The part's first and last lines are cut at line ends within a few KB
  // of its edges, blocks away from the match.
  part.bytes = read(start, end - start);
  qsizetype first = 0;
  if (start > 0) {
    first = firstLineStart(part.bytes);
  }
  qsizetype last = part.bytes.size();
  if (start + part.bytes.size() < fileBytes) {
    last = std::max(first, lastLineEnd(part.bytes));
  }
  part.start = start + first;
  part.bytes = part.bytes.mid(first, last - first);
  return part;
}
