// Child processes for the tool tests: pipes for the three standard streams
// (or a pseudo-terminal for standard error), fed and drained with poll so
// that neither side can block the other, and a time limit.
#include "tool_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cli_test {
namespace {

// Counted for each run. A child past it is killed, and runTool() then reports 128 + 9 = 137.
constexpr auto kTimeLimit = std::chrono::seconds(120);

void closeIfOpen(int &fd) {
  if (fd >= 0)
    close(fd);
  fd = -1;
}

// Runs in the forked child and leaves by _exit on failure, so the test program's copied buffers
// and exit handlers are not run there. Status 126 marks a failed set-up, 127 a failed execv.
[[noreturn]] void execTool(const ToolRun &run, int in, int out, int err) {
  // runTool() ignores SIGPIPE in the parent, and an ignored signal stays ignored across fork and
  // execv.
  signal(SIGPIPE, SIG_DFL);
  // dup2 leaves close-on-exec off on the copies, so they survive execv while the original pipe
  // ends close.
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  if (!run.folder.empty() && chdir(run.folder.c_str()) != 0)
    _exit(126);
  if (run.fileSizeLimit > 0) {
    // Ignored, SIGXFSZ turns a write past the limit into an EFBIG failure.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(run.fileSizeLimit),
                       static_cast<rlim_t>(run.fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
      _exit(126);
  }
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(VELORA_TOOL));
  for (const std::string &a : run.arguments)
    argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  execv(VELORA_TOOL, argv.data());
  _exit(127);
}

// Pipes: [0] read end, [1] write end.
struct Pipe {
  int fd[2] = {-1, -1};
  Pipe() {
    // Without O_CLOEXEC the tool would inherit the write end of its own standard input and never
    // see it end.
    if (pipe2(fd, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe failed");
  }
};

} // namespace

ToolResult runTool(const ToolRun &run) {
  Pipe in, out, err;
  int errRead = err.fd[0], errWrite = err.fd[1];
  if (run.terminalStderr) {
    closeIfOpen(err.fd[0]);
    closeIfOpen(err.fd[1]);
    if (openpty(&errRead, &errWrite, nullptr, nullptr, nullptr) != 0)
      throw std::runtime_error("openpty failed");
    fcntl(errRead, F_SETFD, FD_CLOEXEC);
    fcntl(errWrite, F_SETFD, FD_CLOEXEC);
  }
  const pid_t child = fork();
  if (child < 0)
    throw std::runtime_error("fork failed");
  if (child == 0)
    execTool(run, in.fd[0], out.fd[1], errWrite);

  // A read reports the end only when no write end is open, so the parent must drop its copies of
  // the child's ends.
  closeIfOpen(in.fd[0]);
  closeIfOpen(out.fd[1]);
  closeIfOpen(errWrite);
  int toChild = in.fd[1];
  int fromOut = out.fd[0];
  int fromErr = errRead;
  // poll promises some room, not room for all of the input; a blocking write could wait on a child
  // that itself waits for its output to be read.
  fcntl(toChild, F_SETFL, O_NONBLOCK);
  // A tool that exits without reading its input then causes EPIPE here instead of ending the
  // tests.
  signal(SIGPIPE, SIG_IGN);

  ToolResult result;
  size_t written = 0;
  if (run.input.empty())
    closeIfOpen(toChild);
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  bool killed = false;
  while (fromOut >= 0 || fromErr >= 0) {
    pollfd fds[3];
    int count = 0;
    for (int fd : {fromOut, fromErr})
      if (fd >= 0)
        fds[count++] = {fd, POLLIN, 0};
    if (toChild >= 0)
      fds[count++] = {toChild, POLLOUT, 0};
    // Wakes at least once a second so that the time limit is checked even when the child is
    // silent.
    if (poll(fds, count, 1000) < 0 && errno != EINTR)
      break;
    if (!killed && std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      killed = true;
    }
    for (int i = 0; i < count; ++i) {
      if (!fds[i].revents)
        continue;
      if (fds[i].fd == toChild) {
        const ssize_t n = write(toChild, run.input.data() + written, run.input.size() - written);
        if (n > 0)
          written += static_cast<size_t>(n);
        // An error such as EPIPE counts as all input sent, so the next check closes the pipe while
        // output is still collected.
        if (n < 0 && errno != EAGAIN)
          written = run.input.size();
        if (written == run.input.size())
          closeIfOpen(toChild);
        continue;
      }
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      std::string &sink = fds[i].fd == fromOut ? result.out : result.err;
      if (n > 0) {
        sink.append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EAGAIN) {
        // End of the stream (a pseudo-terminal reports EIO there).
        if (fds[i].fd == fromOut)
          closeIfOpen(fromOut);
        else
          closeIfOpen(fromErr);
      }
    }
  }
  closeIfOpen(toChild);
  int status = 0;
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

ToolResult runTool(const std::vector<std::string> &arguments, const std::string &input) {
  ToolRun run;
  run.arguments = arguments;
  run.input = input;
  return runTool(run);
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velora-cli-XXXXXX").string();
  // mkdtemp writes the real name over the X's in place.
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::write(const std::string &name, const std::string &content) const {
  const std::string full = file(name);
  // The temporary stream closes at the end of this statement, so the content is written out before
  // a tool run starts.
  std::ofstream(full, std::ios::binary) << content;
  return full;
}

std::string TempFolder::read(const std::string &name) const { return readFile(file(name)); }

std::string readFile(const std::string &path) {
  // A file that cannot be opened gives an empty string, the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

} // namespace cli_test
