// InputPosition: where in the input file the text the engine holds at a
// stop (the match and the input ahead of it) stands, found from what the
// run has read of the file. The engine makes its text of the bytes read:
// in text mode it drops bytes 0 and 13 (so the CR of a CR LF too) and
// holds a line feed as a line-end cell, which its queries give as CR LF;
// in binary mode every byte is a cell and a 13 is given as CR LF as well.
// Of the last piece read the engine may not have made all into text yet,
// so the text ends somewhere in that piece: the place is where the file,
// made into the engine's form, holds the engine's text and ends there. A
// run that put output back in front of its input (back) or moved over
// input in a replacement holds a text that is no place of the file: it is
// never shown at a wrong place. An input that repeats itself within a
// piece's length can hold the text at more than one such end: the place
// is then one of them and said to be uncertain.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <optional>

struct InputSpan {
  qint64 matchStart = 0;  // file offset of the match's first byte
  qint64 matchEnd = 0;    // one past its last byte
  bool uncertain = false; // the input repeats itself: another place fits too
};

class InputPosition {
public:
  // Reads `length` bytes of the input file from `offset` (fewer at its end).
  using FileReader = std::function<QByteArray(qint64 offset, qint64 length)>;

  // `readEnd`: the file bytes the run has read so far; `lastReadStart`:
  // where the last piece read began; `lastPieceTaken`: the engine has
  // asked for more after it (and got the input's end), so all of it is
  // text. Nothing when the engine's text is not the file's bytes ending in
  // that piece.
  static std::optional<InputSpan> locate(const QByteArray &engineText, int matchedBytes,
                                         qint64 readEnd, qint64 lastReadStart, bool lastPieceTaken,
                                         bool textMode, const FileReader &read);
};
