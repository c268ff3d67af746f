// InputFingerprint: what a debug run read of its input file, so that a
// run that reads the file again from its start (Step Back) can tell
// whether it still reads the same bytes: the file's size and modification
// time when the run began, and a running hash after each read.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class InputFingerprint {
public:
  // A new run: the file as it stands now, and nothing read yet.
  void begin(const QString &path);
  // Whether the file still has the size and modification time that
  // begin() saw.
  bool unchangedOnDisk(const QString &path) const;

  // The run reads the file again from its start: each read is compared
  // with the read the run made at the same point before.
  void readAgain();
  // The next read of the run. False when reading again and the bytes read
  // so far differ from what was read up to this read before.
  bool take(const char *bytes, int count);
  // The reads from here on are the run's own again: the record ends at
  // the reads taken so far.
  void keepFromHere();

private:
  struct FileStamp {
    std::int64_t size = -1;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp &) const = default;
  };
  static FileStamp stampOf(const QString &path);

  FileStamp stamp_;
  std::vector<std::uint64_t> hashAfterRead_; // of all the bytes read up to each read
  std::size_t reads_ = 0;                    // reads taken since begin() or readAgain()
  std::uint64_t hash_ = 0;
  bool again_ = false;
};
