// Two roads through the engine. A regular file to a file goes through
// VelProcessFile, which keeps the input's line-end style itself. Anything
// involving standard input or output goes through the pull loop
// (VelSetUpInputFilter and VelGetBuffer) with the same line-end rule kept
// by the tool: in text mode the output has CR LF line ends when the first
// line end of the input is CR LF. Both roads hold only fixed buffers, so
// memory stays flat for any input size.
#include "run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "diagnostics.h"
#include "output_growth.h"
#include "progress.h"
#include "stream_run.h"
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
  finishRunMessages(workLimitReached() ? RunEnd::StoppedByLimit
                    : failed           ? RunEnd::Failed
                    : writeFailed      ? RunEnd::OutputFailed
                                       : RunEnd::Completed);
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
    return kExitFileFailed;
  }
  return kExitSuccess;
}

// --- File to file, through VelProcessFile -------------------------------

// VelProcessFile reads its input 1024 bytes at a time and lets the host
// pump its messages after each read; counting the pumps gives the progress.
uint64_t pumpedBytes = 0;
uint64_t inputFileSize = 0; // the last read is shorter
void countFileRead() {
  pumpedBytes += 1024;
  countInputRead(std::min(pumpedBytes, inputFileSize));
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
  startOutputWatch(options.limitMillions <= 0, &options.output, options.append, nullptr);
  pumpedBytes = 0;
  inputFileSize = progressSize(input);
  VelSetMessagePump(countFileRead);
  setRunOutput(&options.output);
  const int32_t result = VelProcessFile(table.handle, options.input.c_str(), options.output.c_str(),
                                        options.append ? 1 : 0);
  setRunOutput(nullptr);
  VelSetMessagePump(nullptr);
  return finishRun(table, options, result != 0);
}

// --- Streams, through the pull loop -------------------------------------

void showStreamProgress(uint64_t bytesRead, void *) {
  countInputRead(bytesRead);
  reportProgress(bytesRead);
}

int runStreams(const LoadedTable &table, const Options &options, OpenedInput &input) {
  int outputFd = STDOUT_FILENO;
  if (!isStandardStream(options.output)) {
    outputFd = openOutputFile(options.output, options.append, true);
    if (outputFd < 0)
      return kExitUsage;
  }
  startProgress(progressSize(input), !options.trace);
  startOutputWatch(options.limitMillions <= 0, nullptr, false, nullptr);
  StreamRunResult run =
      runStream(table.handle, table.binary, input.fd, outputFd, showStreamProgress, nullptr);
  if (outputFd != STDOUT_FILENO && close(outputFd) != 0 && run.writeError == 0)
    run.writeError = errno;

  if (run.readError != 0) {
    finishProgress(false);
    finishRunMessages(RunEnd::InputFailed);
    printError("cannot read the input " + shownName(options.input, "standard input") + ": " +
               std::strerror(run.readError));
    return kExitUsage;
  }
  if (run.writeError != 0) {
    finishProgress(false);
    finishRunMessages(RunEnd::OutputFailed);
    printError("cannot write the output " + shownName(options.output, "standard output") + ": " +
               std::strerror(run.writeError));
    return kExitFileFailed;
  }
  return finishRun(table, options, run.tableFailed);
}

} // namespace

int runTable(const LoadedTable &table, const Options &options) {
  startRunMessages();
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
