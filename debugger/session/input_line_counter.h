// InputLineCounter: the line of the input file an offset lies on, counted
// by line feeds from the file's start. It keeps the last offset counted
// to, so the stops of a run moving through a big file count only the
// bytes read since the stop before, not the file again from its start.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class InputLineCounter {
public:
  using FileReader = std::function<QByteArray(qint64 offset, qint64 length)>;

  // The line (from 1) of the byte at `offset` of the file at `path`.
  qint64 lineAt(const QString &path, qint64 offset, const FileReader &read);
  void reset();

private:
  QString path_;
  qint64 countedTo_ = 0;
  qint64 lineFeeds_ = 0;
};
