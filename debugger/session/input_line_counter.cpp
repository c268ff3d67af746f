/*
 * Adds up line feeds piece by piece until the offset is reached, resuming from the stored total
 * where it can.
 */
#include "session/input_line_counter.h"

#include <QByteArray>
#include <algorithm>

namespace {

constexpr qint64 kPiece = 1024 * 1024;

} // namespace

void InputLineCounter::reset() {
  path_.clear();
  countedTo_ = 0;
  lineFeeds_ = 0;
}

qint64 InputLineCounter::lineAt(const QString &path, qint64 offset, const FileReader &read) {
  if (path != path_ || offset < countedTo_) {
    reset();
    path_ = path;
  }
  while (countedTo_ < offset) {
    const QByteArray piece = read(countedTo_, std::min(kPiece, offset - countedTo_));
    if (piece.isEmpty()) {
      break;
    }
    lineFeeds_ += std::count(piece.begin(), piece.end(), '\n');
    countedTo_ += piece.size();
  }
  return lineFeeds_ + 1;
}
