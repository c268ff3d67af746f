// InputContextWindow: the part of the input file the input window shows
// around the run's position at a stop. A file of up to a few hundred KB
// is shown whole; of a bigger one only the lines around the match, so
// that a file of any size costs the window the same. The part is placed
// on a grid of fixed blocks, so that the stops of a run that moves a
// little show the same part again and the window only moves its
// selection; it begins and ends at line ends (or, in a file without them
// nearby, never inside a UTF-8 character).
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <functional>

class InputContextWindow {
public:
  static constexpr qint64 kBlock = 128 * 1024;
  // Blocks shown before the match's block and after it.
  static constexpr qint64 kBlocksBefore = 2;
  static constexpr qint64 kBlocksAfter = 2;

  using FileReader = std::function<QByteArray(qint64 offset, qint64 length)>;

  struct Part {
    qint64 start = 0; // file offset of the part's first byte
    QByteArray bytes; // the part
    qint64 fileBytes = 0;
    bool whole() const { return start == 0 && bytes.size() == fileBytes; }
  };

  // The part of a file of `fileBytes` bytes around [matchStart, matchEnd).
  static Part around(qint64 matchStart, qint64 matchEnd, qint64 fileBytes, const FileReader &read);
  // Where the part's first line begins in `head` (bytes from `start` on,
  // `start` not the file's start); the part's end in `tail` likewise.
  static qsizetype firstLineStart(const QByteArray &head);
  static qsizetype lastLineEnd(const QByteArray &tail);
};
