// Two roads through the engine. A regular file to a file goes through
// VelProcessFile, which keeps the input's line-end style itself. Anything
// involving standard input or output goes through the pull loop
// (VelSetUpInputFilter and VelGetBuffer) with the same line-end rule kept
// by the tool: in text mode the output has CR LF line ends when the first
// line end of the input is CR LF. Both roads hold only fixed buffers, so
// memory stays flat for any input size.
#include "run.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "diagnostics.h"
#include "line_end_writer.h"
#include "progress.h"
#include "work_limit.h"

namespace cli {
namespace {

bool isStandardStream(const std::string &name) { return name == "-"; }

std::string shownName(const std::string &name, const char *standardName) {
  return isStandardStream(name) ? std::string(standardName) : "'" + name + "'";
}

struct OpenedInput {
  int fd = -1;
  bool ownsFd = false;
  struct stat info {};
};

// Opens the input for reading and refuses what cannot be read as a file
// (a folder). Reports the problem and gives fd -1 on failure.
OpenedInput openInput(const std::string &name) {
  OpenedInput input;
  if (isStandardStream(name)) {
    input.fd = STDIN_FILENO;
  } else {
    input.fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    input.ownsFd = true;
    if (input.fd < 0) {
      printError("cannot read the input " + shownName(name, "") + ": " + std::strerror(errno));
      return input;
    }
  }
  if (fstat(input.fd, &input.info) != 0 || S_ISDIR(input.info.st_mode)) {
    const int error = S_ISDIR(input.info.st_mode) ? EISDIR : errno;
    printError("cannot read the input " + shownName(name, "standard input") + ": " +
               std::strerror(error));
    if (input.ownsFd)
      close(input.fd);
    input.fd = -1;
  }
  return input;
}

void closeInput(OpenedInput &input) {
  if (input.ownsFd && input.fd >= 0)
    close(input.fd);
  input.fd = -1;
}

// Whether the output is the very file being read: writing it would destroy
// the input (or, appending, feed the output back in without end).
bool outputIsInput(const OpenedInput &input, const std::string &outputName) {
  if (!S_ISREG(input.info.st_mode))
    return false;
  struct stat out {};
  const int result =
      isStandardStream(outputName) ? fstat(STDOUT_FILENO, &out) : stat(outputName.c_str(), &out);
  return result == 0 && out.st_dev == input.info.st_dev && out.st_ino == input.info.st_ino;
}

int openOutputFile(const std::string &name, bool append, bool truncate) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
  if (append)
    flags |= O_APPEND;
  else if (truncate)
    flags |= O_TRUNC;
  const int fd = open(name.c_str(), flags, 0666);
  if (fd < 0)
    printError("cannot write the output " + shownName(name, "") + ": " + std::strerror(errno));
  return fd;
}

uint64_t progressSize(const OpenedInput &input) {
  return S_ISREG(input.info.st_mode) ? static_cast<uint64_t>(input.info.st_size) : 0;
}

// The exit status after a run of the engine that returned `failed`.
int finishRun(const LoadedTable &table, const Options &options, bool failed) {
  const bool writeFailed = takeFileWriteFailure();
  finishProgress(!failed && !writeFailed);
  if (workLimitReached()) {
    printError(table.path + ": stopped at table line " + std::to_string(workLimitLine()) +
               " after " + std::to_string(options.limitMillions) +
               " million units of work without finishing (--limit " +
               std::to_string(options.limitMillions) + ")");
    return kExitTableFailed;
  }
  if (failed) {
    printError(table.path + ": the table failed while processing " +
               shownName(options.input, "standard input"));
    return kExitTableFailed;
  }
  if (writeFailed) {
    printError("the output " + shownName(options.output, "standard output") +
               " could not be written completely");
    return kExitTableFailed;
  }
  return kExitSuccess;
}

// --- File to file, through VelProcessFile -------------------------------

// VelProcessFile reads its input 1024 bytes at a time and lets the host
// pump its messages after each read; counting the pumps gives the progress.
uint64_t pumpedBytes = 0;
void countFileRead() {
  pumpedBytes += 1024;
  reportProgress(pumpedBytes);
}

int runFileToFile(const LoadedTable &table, const Options &options, const OpenedInput &input) {
  // Opening the output here first reports a missing folder or a refused
  // file with the system's reason; VelProcessFile then writes it.
  const int probe = openOutputFile(options.output, options.append, false);
  if (probe < 0)
    return kExitUsage;
  close(probe);

  startProgress(progressSize(input), !options.trace);
  pumpedBytes = 0;
  VelSetMessagePump(countFileRead);
  setRunOutput(&options.output);
  const int32_t result = VelProcessFile(table.handle, options.input.c_str(), options.output.c_str(),
                                        options.append ? 1 : 0);
  setRunOutput(nullptr);
  VelSetMessagePump(nullptr);
  return finishRun(table, options, result != 0);
}

// --- Streams, through the pull loop -------------------------------------

struct StreamInput {
  int fd = -1;
  uint64_t bytesRead = 0;
  int readError = 0;
  LineEndDetector *lineEnds = nullptr;
  char buffer[65536];
  size_t held = 0; // bytes of buffer not yet handed to the engine
  size_t next = 0;
};
StreamInput streamInput;

bool refillStreamInput() {
  for (;;) {
    const ssize_t got = read(streamInput.fd, streamInput.buffer, sizeof streamInput.buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      streamInput.readError = errno;
      return false;
    }
    streamInput.held = static_cast<size_t>(got);
    streamInput.next = 0;
    return got > 0;
  }
}

// The engine's input filter: hands out the input in pieces of at most
// `size` bytes; 0 at its end.
int32_t readStreamInput(char *buffer, int32_t size, int32_t *) {
  if (streamInput.next == streamInput.held && !refillStreamInput()) {
    streamInput.lineEnds->inputEnded();
    return 0;
  }
  size_t count = streamInput.held - streamInput.next;
  if (size > 0 && count > static_cast<size_t>(size))
    count = static_cast<size_t>(size);
  const char *start = streamInput.buffer + streamInput.next;
  std::memcpy(buffer, start, count);
  streamInput.lineEnds->observe(start, count);
  streamInput.next += count;
  streamInput.bytesRead += count;
  reportProgress(streamInput.bytesRead);
  return static_cast<int32_t>(count);
}

int runStreams(const LoadedTable &table, const Options &options, OpenedInput &input) {
  int outputFd = STDOUT_FILENO;
  if (!isStandardStream(options.output)) {
    outputFd = openOutputFile(options.output, options.append, true);
    if (outputFd < 0)
      return kExitUsage;
  }
  LineEndDetector lineEnds;
  LineEndWriter writer(outputFd, table.binary ? nullptr : &lineEnds);
  streamInput.fd = input.fd;
  streamInput.bytesRead = 0;
  streamInput.readError = 0;
  streamInput.held = streamInput.next = 0;
  streamInput.lineEnds = &lineEnds;

  startProgress(progressSize(input), !options.trace);
  bool failed = VelSetUpInputFilter(table.handle, readStreamInput, 0) != 0;
  static char output[65536];
  int32_t result = failed ? -1 : 0;
  while (result == 0 && !writer.failed()) {
    int32_t length = sizeof output;
    result = VelGetBuffer(table.handle, output, &length);
    if (result == 0 || result == 1)
      writer.write(output, static_cast<size_t>(length));
  }
  failed = result != 1;
  writer.finish();
  if (outputFd != STDOUT_FILENO && close(outputFd) != 0 && !writer.failed())
    writer.setError(errno);

  if (streamInput.readError != 0) {
    finishProgress(false);
    printError("cannot read the input " + shownName(options.input, "standard input") + ": " +
               std::strerror(streamInput.readError));
    return kExitUsage;
  }
  if (writer.failed()) {
    finishProgress(false);
    printError("cannot write the output " + shownName(options.output, "standard output") + ": " +
               std::strerror(writer.error()));
    return kExitTableFailed;
  }
  return finishRun(table, options, failed);
}

} // namespace

int runTable(const LoadedTable &table, const Options &options) {
  OpenedInput input = openInput(options.input);
  if (input.fd < 0)
    return kExitUsage;
  if (outputIsInput(input, options.output)) {
    printError(shownName(options.input, "standard input") +
               " is both the input and the output; write the output to another file");
    closeInput(input);
    return kExitUsage;
  }
  // Only a regular file goes to VelProcessFile: a pipe or device given by
  // name (such as a shell's <(...)) can be read only once, from the front.
  int status;
  if (S_ISREG(input.info.st_mode) && !isStandardStream(options.input) &&
      !isStandardStream(options.output)) {
    closeInput(input);
    status = runFileToFile(table, options, input);
  } else {
    status = runStreams(table, options, input);
    closeInput(input);
  }
  return status;
}

} // namespace cli
