// VelProcessFile: a table over a whole input file into an output file,
// through the pull loop with FillFunction as the input filter.
#include "interface/api_file.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "base/engine_abort.h"
#include "base/file_stream.h"
#include "base/host_hooks.h"
#include "executor/output.h"
#include "interface/api_calls.h"
#include "interface/api_guard.h"
#include "interface/table_handle.h"
#include "table/report.h"

using namespace vel;

namespace {

// The output is pulled in pieces of the output file's data area, so that
// each piece is one write.
constexpr int32_t kFileBufferSize = FileStream::kDataSize;

// The input file of the VelProcessFile call in progress on this thread.
thread_local FileStream *currentInput = nullptr;

// Makes `stream` the input FillFunction reads for the lifetime of the
// guard, and puts back what was there before.
class CurrentInputScope {
public:
  explicit CurrentInputScope(FileStream *stream) : previous_(currentInput) {
    currentInput = stream;
  }
  ~CurrentInputScope() { currentInput = previous_; }
  CurrentInputScope(const CurrentInputScope &) = delete;
  CurrentInputScope &operator=(const CurrentInputScope &) = delete;

private:
  FileStream *previous_;
};

// A name made absolute against the current directory, as opening does.
std::string absolutePath(const char *name) {
  if (name[0] == '/')
    return name;
  std::string full;
  char directory[4096];
  if (getcwd(directory, sizeof directory))
    full = directory;
  if (full.empty() || full.back() != '/')
    full += '/';
  return full + name;
}

// Whether two names denote one file: the same existing file (device and
// inode, so links and different spellings count), or, while the output
// does not exist yet, the same absolute name. Letter case counts.
bool sameFile(const char *input, const char *output) {
  struct stat in {};
  struct stat out {};
  const bool inputExists = stat(input, &in) == 0;
  const bool outputExists = stat(output, &out) == 0;
  if (outputExists)
    return inputExists && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
  return absolutePath(input) == absolutePath(output);
}

// Whether the first line end of a file is CR LF; false for LF and for a
// file without a line end. A regular file is read a second time up to its
// first line feed; anything else (a pipe, a device) could lose the bytes
// read that way, so it counts as LF.
bool firstLineEndIsCrLf(const char *name) {
  struct stat info {};
  if (stat(name, &info) != 0 || !S_ISREG(info.st_mode))
    return false;
  std::unique_ptr<FileStream> raw = FileStream::open(name, "rb");
  if (!raw)
    return false;
  int previous = -1;
  for (int byte = raw->readByte(); byte >= 0; byte = raw->readByte()) {
    if (byte == '\n')
      return previous == '\r';
    previous = byte;
  }
  return false;
}

// A run stopped by the host (a callback, a Cancel answer) has not failed,
// but this call ends it: what it made before the stop, held back or in
// the back buffer, goes to the file too.
void copyMadeOutputToFile(std::vector<char> &piece, FileStream &output) {
  EngineState &s = ws();
  do {
    s.outputArea = piece.data();
    s.outputCapacity = kFileBufferSize;
    s.outputCount = 0;
    s.outputFull = false;
    passMadeOutput(s);
    output.writeBytes(piece.data(), s.outputCount);
  } while (outputLeftOver(s) && !s.fatalError);
  s.outputArea = nullptr;
  s.outputCount = 0;
}

// Pulls the output of the run and writes it to `output` until completion
// or failure. A failed write of a full data area loses that area's bytes
// and processing goes on.
void copyRunToFile(TableHandle handle, FileStream &output) {
  std::vector<char> piece(kFileBufferSize);
  char *buffer = piece.data();
  int32_t result;
  do {
    int32_t length = kFileBufferSize;
    result = getBuffer(handle, buffer, &length);
    activate(handle);
    if (result != 0 && result != 1) {
      if (!ws().fatalError)
        copyMadeOutputToFile(piece, output);
      ws().fatalError = true;
      showInfo("Return code " + std::to_string(result));
      report(Message::ProcessFileFailed);
      return;
    }
    output.writeBytes(buffer, std::clamp(length, 0, kFileBufferSize));
  } while (result == 0);
}

// Closes the input, then the output; their closing results are not used.
void closeFiles(std::unique_ptr<FileStream> &input, std::unique_ptr<FileStream> &output) {
  if (input)
    input->close();
  input.reset();
  if (output)
    output->close();
  output.reset();
}

// Steps 2 onwards of VelProcessFile, for a handle and two names checked
// not to be null.
int32_t processFile(TableHandle handle, const char *inputName, const char *outputName,
                    bool append) {
  if (!activate(handle))
    return -1;
  AbortFrame frame;
  if (sameFile(inputName, outputName)) {
    report(Message::SameInputAndOutput);
    return -1;
  }
  const int32_t setUp = setUpInputFilter(handle, FillFunction, 0);
  activate(handle);
  if (setUp != 0) {
    report(Message::ProcessFileInputFilterFailed);
    return setUp;
  }
  const bool binary = ws().binary;
  std::unique_ptr<FileStream> input = FileStream::open(inputName, binary ? "rb" : "r");
  if (!input) {
    report(Message::ProcessFileCannotOpenInput, inputName);
    return -1;
  }
  std::unique_ptr<FileStream> output =
      FileStream::open(outputName, binary ? (append ? "ab" : "wb") : (append ? "a" : "w"));
  if (!output) {
    input->close();
    report(Message::ProcessFileCannotOpenOutput, outputName);
    return -1;
  }
  // Text output keeps the line-end style of the input.
  if (!binary)
    output->setCrLfStyle(firstLineEndIsCrLf(inputName));
  try {
    CurrentInputScope scope(input.get());
    copyRunToFile(handle, *output);
  } catch (const EngineAbort &) {
    closeFiles(input, output);
    throw;
  }
  closeFiles(input, output);
  activate(handle);
  return ws().fatalError ? -1 : 0;
}

} // namespace

namespace vel {

int32_t FillFunction(char *buffer, int32_t size, int32_t *data) {
  if (data)
    ++*data;
  int32_t placed = 0;
  if (currentInput && buffer && size > 0)
    placed = currentInput->readBytes(buffer, size);
  pumpMessages();
  return placed;
}

} // namespace vel

extern "C" {

VEL_API int32_t VelProcessFile(TableHandle handle, const char *inputFile, const char *outputFile,
                               int32_t append) {
  return handleCall(handle, Message::ProcessFileNullHandle, [&] {
    if (!inputFile) {
      report(Message::ProcessFileNullInput);
      return -1;
    }
    if (!outputFile) {
      report(Message::ProcessFileNullOutput);
      return -1;
    }
    return processFile(handle, inputFile, outputFile, append != 0);
  });
}
}
