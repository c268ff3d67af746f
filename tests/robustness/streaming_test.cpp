// A large input streamed through the velora tool through pipes, with the
// tool's peak resident memory measured: memory must stay flat whatever the
// input's size. The suite streams a few megabytes; set VELORA_STREAM_BYTES
// (for example to 1073741824) to measure a larger run, which prints its
// figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

struct StreamResult {
  int status = -1;
  long peakKilobytes = 0;
  unsigned long long outputBytes = 0;
  bool outputAsExpected = true;
  double seconds = 0;
};

// The input is "abc\n" repeated; the table makes each line "xbc\n".
constexpr char kLine[] = "abc\n";
constexpr char kChangedLine[] = "xbc\n";
constexpr size_t kLineLength = 4;

std::string writeTable() {
  char name[] = "/tmp/velora-stream-table-XXXXXX";
  const int fd = mkstemp(name);
  close(fd);
  std::ofstream(name) << "'a' > 'x'\n";
  return name;
}

void feedInput(int fd, unsigned long long bytes) {
  std::string block;
  while (block.size() < 65536)
    block += kLine;
  unsigned long long left = bytes;
  while (left > 0) {
    const size_t n = static_cast<size_t>(std::min<unsigned long long>(left, block.size()));
    const ssize_t written = write(fd, block.data(), n);
    if (written <= 0 && errno != EINTR)
      break;
    if (written > 0)
      left -= static_cast<unsigned long long>(written);
  }
  close(fd);
}

StreamResult streamThroughTool(unsigned long long bytes) {
  const std::string table = writeTable();
  int in[2], out[2];
  EXPECT_EQ(pipe(in), 0);
  EXPECT_EQ(pipe(out), 0);
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execl(VELORA_TOOL, VELORA_TOOL, "-t", table.c_str(), static_cast<char *>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  std::thread feeder(feedInput, in[1], bytes);

  StreamResult result;
  std::string chunk(1 << 16, '\0');
  unsigned long long at = 0;
  for (;;) {
    const ssize_t n = read(out[0], chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    for (ssize_t i = 0; i < n && result.outputAsExpected; ++i, ++at)
      result.outputAsExpected = chunk[static_cast<size_t>(i)] == kChangedLine[at % kLineLength];
    result.outputBytes += static_cast<unsigned long long>(n);
  }
  close(out[0]);
  feeder.join();
  struct rusage usage {};
  int status = 0;
  wait4(pid, &status, 0, &usage);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.peakKilobytes = usage.ru_maxrss;
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::remove(table.c_str());
  return result;
}

unsigned long long streamBytes() {
  const char *wanted = std::getenv("VELORA_STREAM_BYTES");
  return wanted ? std::strtoull(wanted, nullptr, 10) / kLineLength * kLineLength : 16u << 20;
}

TEST(Streaming, ToolMemoryStaysFlatOverALargeInput) {
  const unsigned long long large = streamBytes();
  const StreamResult small = streamThroughTool(1u << 20);
  const StreamResult big = streamThroughTool(large);
  for (const StreamResult *r : {&small, &big}) {
    EXPECT_EQ(r->status, 0);
    EXPECT_TRUE(r->outputAsExpected);
  }
  EXPECT_EQ(small.outputBytes, 1u << 20);
  EXPECT_EQ(big.outputBytes, large);
  // Flat: the large run may not need more than a little more memory than
  // the small one, however much larger its input is.
  EXPECT_LT(big.peakKilobytes, small.peakKilobytes + 8 * 1024)
      << "peak resident memory " << small.peakKilobytes << " kB for 1 MB, " << big.peakKilobytes
      << " kB for " << large << " bytes";
  std::printf("streamed %llu bytes in %.1f s, peak resident memory %ld kB (%ld kB for 1 MB)\n",
              large, big.seconds, big.peakKilobytes, small.peakKilobytes);
}

} // namespace
