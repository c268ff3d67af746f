// The table is compiled once, on the main thread; every input gets a copy
// of that handle (vel::copyTable, made under a lock since the source is
// claimed while it is read), runs on one worker thread from start to end
// and is unloaded there, so no handle is ever used by two threads. Each
// input's run state starts fresh, as in a run of the tool over that input
// alone. Workers take the inputs in command-line order; the main thread
// waits for them and draws the progress line.
#include "corpus.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sched.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "corpus_plan.h"
#include "corpus_progress.h"
#include "diagnostics.h"
#include "interface/table_copy.h"
#include "output_growth.h"
#include "run.h"
#include "stream_run.h"
#include "work_limit.h"

namespace cli {
namespace {

std::string quoted(const std::string &text) { return "'" + text + "'"; }

// What all workers share; each field is read-only during the run except
// the ones that say how they are guarded.
struct Corpus {
  Corpus(const LoadedTable &table, const Options &options, const CorpusPlan &plan,
         CorpusProgress &progress)
      : table(table), options(options), plan(plan), progress(progress),
        statuses(plan.inputs.size(), kExitSuccess) {}

  const LoadedTable &table;
  const Options &options;
  const CorpusPlan &plan;
  CorpusProgress &progress;
  std::mutex tableLock;              // held while the table is copied
  std::atomic<size_t> nextInput{0};  // the next input to take
  std::vector<int> statuses;         // per input, each written by its worker
  std::mutex doneLock;               // guards inputsDone
  std::condition_variable inputDone; // signalled after each input
  size_t inputsDone = 0;
};

TableHandle copyOfTable(Corpus &corpus) {
  std::lock_guard<std::mutex> hold(corpus.tableLock);
  TableHandle copy = nullptr;
  vel::copyTable(corpus.table.handle, &copy);
  return copy;
}

// The input opened for reading; -1 after the reason has been printed.
int openInput(const CorpusInput &input) {
  const int fd = open(input.path.c_str(), O_RDONLY | O_CLOEXEC);
  int error = fd < 0 ? errno : 0;
  struct stat info {};
  if (fd >= 0 && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
    error = EISDIR;
  if (error == 0)
    return fd;
  if (fd >= 0)
    close(fd);
  printError("cannot read the input " + quoted(input.path) + ": " + std::strerror(error));
  return -1;
}

// Why the output could not be opened, from the open's `error`: a link, or
// an existing file that is no regular one (a FIFO without a reader, a
// folder, a device), said as such rather than as the open's error.
std::string whyNotOpened(const Corpus &corpus, const CorpusInput &input, int error) {
  if (error == ELOOP)
    return "it is a symbolic link, and outputs are written only into the folder itself";
  struct stat info {};
  if (fstatat(corpus.plan.folderFd, input.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      !S_ISREG(info.st_mode))
    return "it is not a regular file";
  return std::strerror(error);
}

// The output opened in the folder, appended to with -a and otherwise
// emptied, as -o would. It is opened without following a symbolic link
// (which could lead outside the folder) and without waiting on a pipe,
// and refused when it is no regular file or turns out to be an input or
// the table. -1 after the reason has been printed.
int openOutput(const Corpus &corpus, const CorpusInput &input) {
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                    (corpus.options.append ? O_APPEND : 0);
  const int fd = openat(corpus.plan.folderFd, input.name.c_str(), flags, 0666);
  std::string problem;
  struct stat info {};
  if (fd < 0)
    problem = whyNotOpened(corpus, input, errno);
  else if (fstat(fd, &info) != 0)
    problem = std::strerror(errno);
  else if (!S_ISREG(info.st_mode))
    problem = "it is not a regular file";
  else if (corpus.plan.isProtected(FileIdentity{info.st_dev, info.st_ino}))
    problem = "it is an input or the table";
  else if (fcntl(fd, F_SETFL, corpus.options.append ? O_APPEND : 0) != 0 ||
           (!corpus.options.append && ftruncate(fd, 0) != 0))
    problem = std::strerror(errno);
  if (problem.empty())
    return fd;
  if (fd >= 0)
    close(fd);
  printError("cannot write the output " + quoted(input.output) + ": " + problem);
  return -1;
}

// Counts an input's bytes into the progress line as they are read.
struct ReadCounter {
  CorpusProgress *progress;
  uint64_t counted = 0;
};

void countRead(uint64_t bytesRead, void *data) {
  auto &counter = *static_cast<ReadCounter *>(data);
  counter.progress->addBytes(bytesRead - counter.counted);
  countInputRead(bytesRead);
  counter.counted = bytesRead;
}

// The exit status of one finished run, its failure printed.
int judgeRun(const Corpus &corpus, const CorpusInput &input, const StreamRunResult &run) {
  const std::string &tablePath = corpus.table.path;
  finishRunMessages(run.readError != 0    ? RunEnd::InputFailed
                    : run.writeError != 0 ? RunEnd::OutputFailed
                    : workLimitReached()  ? RunEnd::StoppedByLimit
                    : run.tableFailed     ? RunEnd::Failed
                                          : RunEnd::Completed);
  if (run.readError != 0) {
    printError("cannot read the input " + quoted(input.path) + ": " + std::strerror(run.readError));
    return kExitUsage;
  }
  if (run.writeError != 0) {
    printError("cannot write the output " + quoted(input.output) + ": " +
               std::strerror(run.writeError));
    return kExitFileFailed;
  }
  if (workLimitReached()) {
    const std::string millions = std::to_string(corpus.options.limitMillions);
    printError(tablePath + ": stopped at table line " + std::to_string(workLimitLine()) +
               " after " + millions + " million units of work without finishing " +
               quoted(input.path) + " (--limit " + millions + ")");
    return kExitTableFailed;
  }
  if (run.tableFailed) {
    printError(tablePath + ": the table failed while processing " + quoted(input.path));
    return kExitTableFailed;
  }
  return kExitSuccess;
}

int runOnHandle(Corpus &corpus, const CorpusInput &input, TableHandle handle) {
  installWorkLimit(handle, corpus.options.limitMillions);
  const int inputFd = openInput(input);
  if (inputFd < 0)
    return kExitUsage;
  const int outputFd = openOutput(corpus, input);
  if (outputFd < 0) {
    close(inputFd);
    return kExitUsage;
  }
  startOutputWatch(corpus.options.limitMillions <= 0, nullptr, false, &input.path);
  ReadCounter counter{&corpus.progress};
  StreamRunResult run =
      runStream(handle, corpus.table.binary, inputFd, outputFd, countRead, &counter);
  close(inputFd);
  if (close(outputFd) != 0 && run.writeError == 0)
    run.writeError = errno;
  return judgeRun(corpus, input, run);
}

int runOneInput(Corpus &corpus, const CorpusInput &input) {
  setRunInput(&input.path);
  setRunStoppedByTool(false);
  startRunMessages();
  int status = kExitTableFailed;
  if (TableHandle handle = copyOfTable(corpus)) {
    status = runOnHandle(corpus, input, handle);
    VelUnloadTable(handle);
  } else {
    printError(corpus.table.path + ": no handle could be made for " + quoted(input.path));
  }
  setRunInput(nullptr);
  return status;
}

void work(Corpus &corpus) {
  for (;;) {
    const size_t index = corpus.nextInput.fetch_add(1);
    if (index >= corpus.plan.inputs.size())
      return;
    corpus.statuses[index] = runOneInput(corpus, corpus.plan.inputs[index]);
    corpus.progress.fileDone();
    {
      std::lock_guard<std::mutex> hold(corpus.doneLock);
      ++corpus.inputsDone;
    }
    corpus.inputDone.notify_one();
  }
}

// Waits until every input is done, redrawing the progress line a few
// times a second meanwhile.
void waitForInputs(Corpus &corpus) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kRedrawInterval = std::chrono::milliseconds(250);
  Clock::time_point nextDraw = Clock::now();
  std::unique_lock<std::mutex> hold(corpus.doneLock);
  while (corpus.inputsDone < corpus.plan.inputs.size()) {
    corpus.inputDone.wait_until(hold, nextDraw);
    if (Clock::now() < nextDraw)
      continue;
    hold.unlock();
    corpus.progress.draw();
    hold.lock();
    nextDraw = Clock::now() + kRedrawInterval;
  }
}

// Starts the workers; when not one thread can be had, this thread works.
void runWorkers(Corpus &corpus, size_t count) {
  std::vector<std::thread> workers;
  try {
    while (workers.size() < count)
      workers.emplace_back(work, std::ref(corpus));
  } catch (const std::system_error &) {
  }
  if (workers.empty())
    work(corpus);
  else
    waitForInputs(corpus);
  for (std::thread &worker : workers)
    worker.join();
}

} // namespace

int defaultJobCount() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
    return CPU_COUNT(&cores);
  const unsigned reported = std::thread::hardware_concurrency();
  return reported > 0 ? static_cast<int>(reported) : 1;
}

int runCorpus(const LoadedTable &table, const Options &options) {
  std::optional<CorpusPlan> plan = planCorpus(options, table.path);
  if (!plan)
    return kExitUsage;
  CorpusProgress progress(plan->inputs.size(), plan->totalBytes);
  Corpus corpus(table, options, *plan, progress);
  const int jobs = options.jobs > 0 ? options.jobs : defaultJobCount();
  runWorkers(corpus, std::min(static_cast<size_t>(jobs), plan->inputs.size()));
  progress.finish();
  closePlan(*plan);
  return *std::max_element(corpus.statuses.begin(), corpus.statuses.end());
}

} // namespace cli
