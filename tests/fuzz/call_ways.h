// The four ways of running input through a loaded table, each driven with
// piece and buffer sizes drawn from a seed, and each checking the calling
// contract as it goes (lengths inside the buffers given, a full buffer for
// VelGetBuffer's 0, the refusal after completion). Every way returns what
// the host saw: its result, the output bytes and the messages reported.
// Its callbacks make the calls of NestedCalls from inside when it is on.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "nested_calls.h"

namespace velfuzz {

struct Outcome {
  int32_t result = 0;
  bool succeeded = false;
  bool stopped = false; // by the work budget or the output limit
  std::string output;
  std::vector<Message> messages;
};

// The output collected by the way now running, watched by the budget.
inline std::string *&collecting() {
  static std::string *output = nullptr;
  return output;
}

inline int32_t onProgress(TableHandle handle, int32_t line) {
  NestedCalls::maybeCall();
  if (collecting() && collecting()->size() > kOutputLimit) {
    Budget::spent = true;
    return 0;
  }
  return Budget::onProgress(handle, line);
}

inline void startRun(TableHandle handle, Outcome &o) {
  messageLog().clear();
  collecting() = &o.output;
  Budget::start(handle, onProgress);
}

inline void endRun(Outcome &o) {
  collecting() = nullptr;
  o.stopped = o.stopped || Budget::spent || o.output.size() > kOutputLimit;
  o.messages = messageLog();
}

// The number of the last message logged, or -1.
inline int lastMessage() { return messageLog().empty() ? -1 : messageLog().back().number; }

// One shot: VelProcessBuffer with one output buffer of `capacity` bytes.
inline Outcome runOneShot(TableHandle handle, const std::string &input, int32_t capacity) {
  Outcome o;
  startRun(handle, o);
  std::vector<char> out(static_cast<size_t>(capacity));
  int32_t length = capacity;
  o.result = VelProcessBuffer(handle, input.data(), static_cast<int32_t>(input.size()), out.data(),
                              &length);
  require(o.result == 0 || o.result == -1, "VelProcessBuffer result", std::to_string(o.result));
  if (o.result == 0) {
    require(length >= 0 && length <= capacity, "VelProcessBuffer length", std::to_string(length));
    o.output.assign(out.data(), static_cast<size_t>(length));
  } else {
    require(length == 0 || length == capacity, "VelProcessBuffer length after failure",
            std::to_string(length));
  }
  o.succeeded = o.result == 0;
  endRun(o);
  return o;
}

// Push with buffers: VelMultiProcessBuffer given the input piece by piece,
// then called with no input until it completes.
inline Outcome runPushBuffers(TableHandle handle, const std::string &input, Sizes sizes) {
  Outcome o;
  startRun(handle, o);
  size_t at = 0;
  bool last = false;
  int idleCalls = 0;
  while (!o.stopped) {
    const size_t piece =
        last ? 0 : std::min(input.size() - at, static_cast<size_t>(sizes.pick(1500)));
    const bool lastPiece = last || at + piece == input.size();
    const int32_t capacity = sizes.pick(3000);
    std::vector<char> out(static_cast<size_t>(capacity));
    int32_t length = capacity;
    o.result = VelMultiProcessBuffer(handle, piece ? input.data() + at : nullptr,
                                     static_cast<int32_t>(piece), lastPiece, out.data(), &length);
    if (o.result == -1)
      break;
    require(length >= 0 && length <= capacity, "VelMultiProcessBuffer length",
            std::to_string(length));
    o.output.append(out.data(), static_cast<size_t>(length));
    at += piece;
    if (!lastPiece) {
      require(o.result == 0, "VelMultiProcessBuffer result before the last input",
              std::to_string(o.result));
      continue;
    }
    require(o.result == 1 || o.result == 2, "VelMultiProcessBuffer result after the last input",
            std::to_string(o.result));
    if (o.result == 1)
      break;
    last = true;
    idleCalls = length ? 0 : idleCalls + 1;
    require(idleCalls < 100000, "VelMultiProcessBuffer returns 2 without output, without end");
    o.stopped = o.output.size() > kOutputLimit;
  }
  o.succeeded = o.result == 1;
  endRun(o);
  if (o.succeeded) {
    char byte = 0;
    int32_t length = 1;
    messageLog().clear();
    require(VelMultiProcessBuffer(handle, nullptr, 0, 1, &byte, &length) == -1 && length == 0 &&
                lastMessage() == 111,
            "VelMultiProcessBuffer after completion");
  }
  return o;
}

// The input filter of the pull way: pieces of the input, then the end.
struct Feed {
  const std::string *input = nullptr;
  size_t at = 0;
  Sizes sizes{0};
  bool endWithMinus = false;
};

inline Feed &feed() {
  static Feed f;
  return f;
}

inline int32_t fillFromFeed(char *buffer, int32_t size, int32_t *data) {
  require(buffer != nullptr && size == 1024 && data != nullptr, "input filter arguments");
  ++*data;
  NestedCalls::maybeCall();
  Feed &f = feed();
  if (f.at >= f.input->size())
    return f.endWithMinus ? -1 : 0;
  const size_t n = std::min(f.input->size() - f.at, static_cast<size_t>(f.sizes.pick(size)));
  std::memcpy(buffer, f.input->data() + f.at, n);
  f.at += n;
  return static_cast<int32_t>(n);
}

// Pull: VelGetBuffer with output buffers of drawn sizes (or all of
// `fixedCapacity` bytes when it is above 0), the input coming through the
// input filter.
inline Outcome runPull(TableHandle handle, const std::string &input, Sizes sizes, bool endWithMinus,
                       int32_t fixedCapacity = 0) {
  Outcome o;
  feed() = Feed{&input, 0, sizes, endWithMinus};
  require(VelSetUpInputFilter(handle, fillFromFeed, 0) == 0, "VelSetUpInputFilter");
  startRun(handle, o);
  while (!o.stopped) {
    const int32_t capacity = fixedCapacity > 0 ? fixedCapacity : sizes.pick(3000);
    std::vector<char> out(static_cast<size_t>(capacity));
    int32_t length = capacity;
    o.result = VelGetBuffer(handle, out.data(), &length);
    if (o.result == -1)
      break;
    require(o.result == 0 || o.result == 1, "VelGetBuffer result", std::to_string(o.result));
    require(o.result == 1 ? length >= 0 && length <= capacity : length == capacity,
            "VelGetBuffer length", std::to_string(length) + " of " + std::to_string(capacity));
    o.output.append(out.data(), static_cast<size_t>(length));
    if (o.result == 1)
      break;
    o.stopped = o.output.size() > kOutputLimit;
  }
  o.succeeded = o.result == 1;
  endRun(o);
  if (o.succeeded) {
    char byte = 0;
    int32_t length = 1;
    messageLog().clear();
    require(VelGetBuffer(handle, &byte, &length) == -1 && length == 0 && lastMessage() == 112,
            "VelGetBuffer after completion");
  }
  return o;
}

// The output filter of the push way: collects each block it is handed.
inline int32_t collectBlock(char *buffer, int32_t length, int32_t *data) {
  require(buffer != nullptr && data != nullptr, "output filter arguments");
  require(length > 0 && length <= 1024, "output filter block length", std::to_string(length));
  ++*data;
  if (collecting())
    collecting()->append(buffer, static_cast<size_t>(length));
  NestedCalls::maybeCall();
  return 0;
}

// Push with callback: VelPutBuffer given the input piece by piece, the last
// piece flagged or followed by VelFlush; a further VelFlush hands on
// nothing.
inline Outcome runPushCallback(TableHandle handle, const std::string &input, Sizes sizes) {
  Outcome o;
  require(VelSetUpOutputFilter(handle, collectBlock, 0) == 0, "VelSetUpOutputFilter");
  startRun(handle, o);
  const bool flushAtEnd = sizes.next() % 2 == 0 || input.empty();
  size_t at = 0;
  o.result = 0;
  while (o.result == 0 && at < input.size()) {
    const size_t piece = std::min(input.size() - at, static_cast<size_t>(sizes.pick(1500)));
    const bool lastPiece = !flushAtEnd && at + piece == input.size();
    o.result = VelPutBuffer(handle, input.data() + at, static_cast<int32_t>(piece), lastPiece);
    at += piece;
  }
  if (o.result == 0 && flushAtEnd)
    o.result = VelFlush(handle);
  require(o.result == 0 || o.result == -1, "VelPutBuffer result", std::to_string(o.result));
  o.succeeded = o.result == 0;
  if (o.succeeded && !Budget::spent) {
    const size_t before = o.output.size();
    require(VelFlush(handle) == 0 && o.output.size() == before, "VelFlush after the end");
  }
  endRun(o);
  return o;
}

} // namespace velfuzz
