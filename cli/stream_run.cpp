// The engine's input filter gets only the address of a 32-bit data word,
// so it finds the input of its run through a per-thread pointer, set for
// the length of runStream().
#include "stream_run.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "line_end_writer.h"
#include "output_growth.h"

namespace cli {
namespace {

constexpr size_t kPiece = 65536;

struct StreamInput {
  int fd = -1;
  uint64_t bytesRead = 0;
  int readError = 0;
  LineEndDetector lineEnds;
  ReadObserver observer = nullptr;
  void *observerData = nullptr;
  char buffer[kPiece];
  size_t held = 0; // bytes of buffer not yet handed to the engine
  size_t next = 0;
};
thread_local StreamInput *currentInput = nullptr;

bool refill(StreamInput &in) {
  for (;;) {
    const ssize_t got = read(in.fd, in.buffer, sizeof in.buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      in.readError = errno;
      return false;
    }
    in.held = static_cast<size_t>(got);
    in.next = 0;
    return got > 0;
  }
}

// The engine's input filter: hands out the input in pieces of at most
// `size` bytes; 0 at its end.
int32_t readStreamInput(char *buffer, int32_t size, int32_t *) {
  StreamInput &in = *currentInput;
  if (in.next == in.held && !refill(in)) {
    in.lineEnds.inputEnded();
    return 0;
  }
  size_t count = in.held - in.next;
  if (size > 0 && count > static_cast<size_t>(size))
    count = static_cast<size_t>(size);
  const char *start = in.buffer + in.next;
  std::memcpy(buffer, start, count);
  in.lineEnds.observe(start, count);
  in.next += count;
  in.bytesRead += count;
  if (in.observer)
    in.observer(in.bytesRead, in.observerData);
  return static_cast<int32_t>(count);
}

// Sets the thread's input for the lifetime of a run.
class CurrentInput {
public:
  explicit CurrentInput(StreamInput &in) { currentInput = &in; }
  ~CurrentInput() { currentInput = nullptr; }
  CurrentInput(const CurrentInput &) = delete;
  CurrentInput &operator=(const CurrentInput &) = delete;
};

} // namespace

StreamRunResult runStream(TableHandle handle, bool binaryTable, int inputFd, int outputFd,
                          ReadObserver observer, void *observerData) {
  auto in = std::make_unique<StreamInput>();
  in->fd = inputFd;
  in->observer = observer;
  in->observerData = observerData;
  CurrentInput current(*in);
  LineEndWriter writer(outputFd, binaryTable ? nullptr : &in->lineEnds);
  auto output = std::make_unique<char[]>(kPiece);

  int32_t result = VelSetUpInputFilter(handle, readStreamInput, 0) == 0 ? 0 : -1;
  while (result == 0 && !writer.failed()) {
    int32_t length = static_cast<int32_t>(kPiece);
    result = VelGetBuffer(handle, output.get(), &length);
    if (result == 0 || result == 1) {
      writer.write(output.get(), static_cast<size_t>(length));
      countOutputWritten(static_cast<uint64_t>(length));
      checkOutputGrowth();
    }
  }
  writer.finish();

  StreamRunResult outcome;
  outcome.tableFailed = result != 1;
  outcome.readError = in->readError;
  outcome.writeError = writer.error();
  return outcome;
}

} // namespace cli
