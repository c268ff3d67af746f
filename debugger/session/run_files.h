// RunFiles: the input and output files of one debug run. The input is
// read in pieces for the engine's input filter; in text mode the carriage
// return of each CR LF pair is dropped, as the engine expects one line end
// per line. The output file gets the engine's output, in text mode with
// the input's line-end style (CR LF when the input's first line end is
// CR LF), so a run writes what the velora tool would.
#pragma once

#include <QString>
#include <cstdint>
#include <cstdio>

class RunFiles {
public:
  RunFiles() = default;
  ~RunFiles();
  RunFiles(const RunFiles &) = delete;
  RunFiles &operator=(const RunFiles &) = delete;

  bool openInput(const QString &path, bool binary);
  bool openOutput(const QString &path, bool append, bool binary);
  // Closes both files; false when the output could not be written out.
  bool closeAll();

  std::int64_t inputLength() const { return inputLength_; }
  // The bytes of the input file read so far (the CRs dropped included).
  std::int64_t inputFileRead() const { return inputFileRead_; }
  // Where in the file the last read that got any bytes began.
  std::int64_t lastReadStart() const { return lastReadStart_; }
  bool inputOpen() const { return input_ != nullptr; }
  // Fills up to `capacity` bytes; fewer only at the end of the input (or
  // on a read error, which ends the input the same way).
  int read(char *buffer, int capacity);
  bool atEnd() const { return atEnd_; }
  void closeInput();
  // False when the output file could not be written.
  bool write(const char *bytes, int count);
  // The system's reason for the last failure to open, write or close a
  // file ("Permission denied", "No space left on device").
  const QString &failure() const { return failure_; }

private:
  void noteFailure();
  bool firstLineEndIsCrLf();
  int dropCarriageReturns(char *bytes, int count);
  bool nextByteIsLineFeed();

  std::FILE *input_ = nullptr;
  std::FILE *output_ = nullptr;
  std::int64_t inputLength_ = 0;
  std::int64_t inputFileRead_ = 0;
  std::int64_t lastReadStart_ = 0;
  bool binary_ = false;
  bool crLfOutput_ = false;
  bool atEnd_ = false;
  QString failure_;
};
