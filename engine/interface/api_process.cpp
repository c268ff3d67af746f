// Exported calls that run input through a table: one buffer, pushed
// buffers, the pull loop with an input filter and the push loop with an
// output filter. Each sets the input source and the output area and runs
// the executor's processing step (runExecutor).
#include <algorithm>
#include <memory>
#include <new>

#include "executor/executor.h"
#include "executor/output.h"
#include "interface/api_calls.h"
#include "interface/api_guard.h"
#include "interface/table_handle.h"
#include "table/report.h"

using namespace vel;

namespace {

// Makes a zero-filled 1024-byte filter buffer if it does not exist yet;
// false after message `message` when memory runs out.
bool ensureFilterBuffer(std::unique_ptr<char[]> &buffer, Message message) {
  // A buffer that exists is kept, so installing a filter again does not invalidate inputSource or
  // outputArea pointers into it.
  if (buffer)
    return true;
  // The nothrow form turns a failed allocation into a null buffer, which is reported below with
  // the caller's own message; the trailing () zero-fills the block.
  if (allocationAllowed(kFilterBufferSize))
    buffer.reset(new (std::nothrow) char[kFilterBufferSize]());
  if (!buffer)
    report(message);
  return static_cast<bool>(buffer);
}

// Host buffers are only used during the call that receives them: when the
// call ends, however it ends, the state forgets them.
class HostBuffersScope {
public:
  explicit HostBuffersScope(EngineState &s) : s_(s) {}
  ~HostBuffersScope() {
    // Pointers into memory the state owns may outlive the call. carriedInput counts as such
    // because CarryUnreadInputScope, declared later and so destroyed first, has by then moved
    // unread host bytes there and pointed inputSource at the copy.
    if (s_.inputSource != s_.inputFilterBuffer.get() && s_.inputSource != s_.carriedInput.data()) {
      s_.inputSource = nullptr;
      s_.inputLength = s_.inputConsumed = 0;
    }
    if (s_.outputArea != s_.outputFilterBuffer.get())
      s_.outputArea = nullptr;
  }
  HostBuffersScope(const HostBuffersScope &) = delete;
  HostBuffersScope &operator=(const HostBuffersScope &) = delete;

private:
  EngineState &s_;
};

// Starts an empty area. putBuffer does not use this, since resetting outputCount would drop the
// partial block it collects across calls.
void setOutputArea(EngineState &s, char *output, int32_t capacity) {
  s.outputArea = output;
  s.outputCapacity = capacity;
  s.outputCount = 0;
  s.outputFull = false;
  s.needInput = false;
}

// A negative length is taken as 0, and reading starts again at the first byte of `input`.
void setInputSource(EngineState &s, const char *input, int32_t length, bool last) {
  s.inputSource = input;
  s.inputLength = std::max(length, 0);
  s.inputConsumed = 0;
  s.finalInput = last;
}

// Whether a run has output or work still waiting.
bool runLeftOver(const EngineState &s) {
  return !s.finished || s.resumePoint != kNoPosition || outputLeftOver(s);
}

// The input of a pushing call (VelMultiProcessBuffer, VelPutBuffer),
// after what an earlier call left unread. The engine keeps its own copy
// when there is such a rest.
void setPushedInput(EngineState &s, const char *input, int32_t length, bool last) {
  // While firstRun is set, nothing carried over is put in front of the new input.
  if (s.firstRun)
    s.carriedInput.clear();
  // Without a rest the executor reads the host's buffer directly, with no copy; carryUnreadInput
  // copies whatever is still unread before the call ends.
  if (s.carriedInput.empty()) {
    setInputSource(s, input, length, last);
    return;
  }
  // The insert may move the vector's storage, so the source is set from data() only afterwards.
  // With 3 bytes carried and 10 new ones, the executor sees 13 bytes from position 0.
  if (length > 0)
    s.carriedInput.insert(s.carriedInput.end(), input, input + length);
  setInputSource(s, s.carriedInput.data(), static_cast<int32_t>(s.carriedInput.size()), last);
}

// Keeps the input the executor did not read (because the output area
// filled, or the call was stopped), so that the next call reads it first.
void carryUnreadInput(EngineState &s) {
  // With a length of 100 and 60 bytes consumed, 40 bytes are kept. A finished run with no resume
  // point needs no more input, so its rest is dropped.
  const int32_t rest = s.inputLength - s.inputConsumed;
  const bool inputNeeded = !s.finished || s.resumePoint != kNoPosition;
  if (rest <= 0 || !s.inputSource || !inputNeeded) {
    s.carriedInput.clear();
    return;
  }
  // The rest is built in a separate vector because inputSource may point into carriedInput itself;
  // the swap then replaces the old bytes, and the source must be pointed at the new storage.
  std::vector<char> unread(s.inputSource + s.inputConsumed, s.inputSource + s.inputLength);
  s.carriedInput.swap(unread);
  setInputSource(s, s.carriedInput.data(), rest, s.finalInput);
}

// Carries the unread input over when the block ends, also when an exception leaves runExecutor. It
// must end before the HostBuffersScope around it, which forgets the host's pointer.
class CarryUnreadInputScope {
public:
  explicit CarryUnreadInputScope(EngineState &s) : s_(s) {}
  ~CarryUnreadInputScope() {
    try {
      // A destructor is noexcept by default, so a bad_alloc leaving it would end the process; it
      // has to be caught here.
      carryUnreadInput(s_);
    } catch (const std::bad_alloc &) {
      // Out of memory while a call unwinds: the unread input is lost.
      s_.carriedInput.clear();
      s_.inputSource = nullptr;
      s_.inputLength = s_.inputConsumed = 0;
    }
  }
  CarryUnreadInputScope(const CarryUnreadInputScope &) = delete;
  CarryUnreadInputScope &operator=(const CarryUnreadInputScope &) = delete;

private:
  EngineState &s_;
};

} // namespace

namespace vel {

// Makes no handle claim of its own: a claim is not reentrant, so a second one on a handle already
// in use would be refused. The caller must hold the handle.
int32_t setUpInputFilter(TableHandle handle, VelInputFilter filter, int32_t data) {
  return guardedCall(-1, [&] {
    if (!filter) {
      report(Message::InputFilterNullFunction);
      return -1;
    }
    activate(handle);
    AbortFrame frame;
    EngineState &s = ws();
    s.inputFilterData = data;
    s.inputFilter = filter;
    // The filter is already stored when this fails, which is why getBuffer tests both the filter
    // and its buffer.
    if (!ensureFilterBuffer(s.inputFilterBuffer, Message::InputFilterAllocFailed))
      return -1;
    setInputSource(s, s.inputFilterBuffer.get(), 0, false);
    return 0;
  });
}

// Fills the host's buffer by repeated executor steps. The two argument checks leave *outputLength
// as it was; failures reported through `refuse` set it to 0.
int32_t getBuffer(TableHandle handle, char *output, int32_t *outputLength) {
  return guardedCall(-1, [&] {
    if (!output) {
      report(Message::GetBufferNullOutput);
      return -1;
    }
    if (!outputLength || *outputLength <= 0) {
      report(Message::GetBufferNoOutputRequested);
      return -1;
    }
    activate(handle);
    AbortFrame frame;
    EngineState &s = ws();
    const auto refuse = [&](Message message) {
      *outputLength = 0;
      report(message);
      return -1;
    };
    if (!s.inputFilter || !s.inputFilterBuffer)
      return refuse(Message::GetBufferNoInputFilter);
    if (s.completed)
      return refuse(Message::GetBufferAfterCompletion);
    HostBuffersScope hostBuffers(s);
    // If inputSource already is the filter buffer, it is left alone, so bytes the filter delivered
    // but the executor has not read stay available for this call. Otherwise reading starts from an
    // empty filter buffer.
    if (s.inputSource != s.inputFilterBuffer.get())
      setInputSource(s, s.inputFilterBuffer.get(), 0, false);
    setOutputArea(s, output, *outputLength);
    // One step may stop short of a full area, for example 40 of 100 bytes, so the loop goes on
    // until the area is full or the run has nothing left. Completion is tested inside the loop, so
    // output that ends exactly at byte 100 still returns 1.
    while (s.outputCount < s.outputCapacity) {
      runExecutor(s);
      if (s.fatalError)
        return refuse(Message::GetBufferFailed);
      if (!runLeftOver(s)) {
        s.completed = true;
        *outputLength = s.outputCount;
        return 1;
      }
    }
    *outputLength = s.outputCount;
    return 0;
  });
}

int32_t putBuffer(TableHandle handle, const char *input, int32_t inputLength, int32_t lastInput) {
  return guardedCall(-1, [&] {
    activate(handle);
    EngineState &s = ws();
    // VelSetUpOutputFilter accepts a null filter; it is refused here.
    if (!s.outputFilter || !s.outputFilterBuffer) {
      report(Message::PutBufferNoOutputFilter);
      return -1;
    }
    AbortFrame frame;
    // Only the low byte counts: 1 marks the last input, 256 does not.
    const bool last = (lastInput & 0xFF) != 0;
    HostBuffersScope hostBuffers(s);
    if (inputLength > 0 && !input) {
      setInputSource(s, nullptr, 0, last);
      report(Message::PutBufferNullInput);
      return -1;
    }
    setPushedInput(s, input, inputLength, last);
    s.needInput = false;
    // outputCount is deliberately not reset: a partial block from earlier calls is still in the
    // buffer, and new output follows it.
    s.outputArea = s.outputFilterBuffer.get();
    s.outputCapacity = kFilterBufferSize;
    s.outputFull = false;
    {
      // A call stopped from a callback leaves input unread.
      CarryUnreadInputScope carry(s);
      runExecutor(s);
    }
    if (s.fatalError) {
      report(Message::PutBufferFailed);
      return -1;
    }
    // After the last input the buffer may hold less than a full block, say 452 bytes; that rest is
    // handed over here as a copy of its exact length.
    if (last && s.outputCount > 0) {
      std::vector<char> collected(s.outputArea, s.outputArea + s.outputCount);
      if (callOutputFilter(s, collected) != 0) {
        report(Message::PutBufferCallbackFailed);
        return -1;
      }
    }
    return 0;
  });
}

} // namespace vel

extern "C" {

VEL_API int32_t VelSetUpInputFilter(TableHandle handle, VelInputFilter filter, int32_t data) {
  return handleCall(handle, Message::InputFilterNullHandle,
                    [&] { return setUpInputFilter(handle, filter, data); });
}

VEL_API int32_t VelSetUpOutputFilter(TableHandle handle, VelOutputFilter filter, int32_t data) {
  return handleCall(handle, Message::OutputFilterNullHandle, [&] {
    activate(handle);
    AbortFrame frame;
    EngineState &s = ws();
    s.outputFilterData = data;
    s.outputFilter = filter;
    s.outputCapacity = kFilterBufferSize;
    // Installing a filter drops a partial block still waiting in the buffer.
    s.outputCount = 0;
    if (!ensureFilterBuffer(s.outputFilterBuffer, Message::OutputFilterAllocFailed))
      return -1;
    s.outputArea = s.outputFilterBuffer.get();
    return 0;
  });
}

VEL_API int32_t VelProcessBuffer(TableHandle handle, const char *input, int32_t inputLength,
                                 char *output, int32_t *outputLength) {
  return handleCall(handle, Message::ProcessBufferNullHandle, [&] {
    if (!outputLength) {
      report(Message::ProcessBufferNullOutputLength);
      return -1;
    }
    // Saved because `refuse` overwrites *outputLength, while the limit is still needed for the
    // output area and the error message.
    const int32_t capacity = *outputLength;
    const auto refuse = [&](Message message) {
      *outputLength = 0;
      report(message);
      return -1;
    };
    if (capacity <= 0)
      return refuse(Message::ProcessBufferZeroOutputLength);
    if (!input)
      return refuse(Message::ProcessBufferNullInput);
    if (!output)
      return refuse(Message::ProcessBufferNullOutput);
    if (inputLength <= 0)
      return refuse(Message::ProcessBufferNoInput);
    if (reinitialiseTable(handle) != 0)
      return refuse(Message::ProcessBufferReinitializeFailed);
    // reinitialiseTable runs in a guarded call of its own, which puts back the working state on
    // return, so the handle is activated again before ws() is used.
    activate(handle);
    AbortFrame frame;
    EngineState &s = ws();
    HostBuffersScope hostBuffers(s);
    setInputSource(s, input, inputLength, true);
    setOutputArea(s, output, capacity);
    runExecutor(s);
    // The whole input was given as final, so anything left over means the output did not fit, such
    // as 12 bytes for a capacity of 10. The host gets length 0, not a partial result.
    if (runLeftOver(s)) {
      *outputLength = 0;
      report(Message::ProcessBufferOutputTooSmall, capacity);
      return -1;
    }
    if (s.fatalError)
      return refuse(Message::ProcessBufferFailed);
    *outputLength = s.outputCount;
    return 0;
  });
}

VEL_API int32_t VelMultiProcessBuffer(TableHandle handle, const char *input, int32_t inputLength,
                                      int32_t lastInput, char *output, int32_t *outputLength) {
  return handleCall(handle, Message::MultiProcessNullHandle, [&] {
    if (inputLength > 0 && !input) {
      // outputLength has not been checked yet at this point, hence the test before writing.
      if (outputLength)
        *outputLength = 0;
      report(Message::MultiProcessNullInput);
      return -1;
    }
    if (!outputLength) {
      report(Message::MultiProcessNullOutputLength);
      return -1;
    }
    if (*outputLength <= 0) {
      report(Message::MultiProcessNoOutputRequested);
      return -1;
    }
    if (!output) {
      *outputLength = 0;
      report(Message::MultiProcessNullOutput);
      return -1;
    }
    activate(handle);
    AbortFrame frame;
    EngineState &s = ws();
    const auto refuse = [&](Message message) {
      *outputLength = 0;
      report(message);
      return -1;
    };
    if (s.completed)
      return refuse(Message::MultiProcessAfterCompletion);
    // After a result of 2 the last input has been taken, so further calls may only collect output
    // and must bring no new bytes.
    if (s.moreOutputPending && inputLength > 0)
      return refuse(Message::MultiProcessUnexpectedInput);
    HostBuffersScope hostBuffers(s);
    setPushedInput(s, input, inputLength, lastInput != 0);
    setOutputArea(s, output, *outputLength);
    {
      // The block ends before the results are examined, because the test of carriedInput below
      // relies on the rest having been stored.
      CarryUnreadInputScope carry(s);
      runExecutor(s);
    }
    if (s.fatalError)
      return refuse(Message::MultiProcessFailed);
    *outputLength = s.outputCount;
    if (!lastInput) {
      s.moreOutputPending = false;
      return 0;
    }
    // Unread input counts as well as waiting output. The host repeats the call with no input and
    // lastInput set, getting 2 until nothing is left and then 1.
    if (runLeftOver(s) || !s.carriedInput.empty()) {
      s.moreOutputPending = true;
      return 2;
    }
    s.completed = true;
    return 1;
  });
}

VEL_API int32_t VelGetBuffer(TableHandle handle, char *output, int32_t *outputLength) {
  return handleCall(handle, Message::GetBufferNullHandle,
                    [&] { return getBuffer(handle, output, outputLength); });
}

VEL_API int32_t VelPutBuffer(TableHandle handle, const char *input, int32_t inputLength,
                             int32_t lastInput) {
  return handleCall(handle, Message::PutBufferNullHandle,
                    [&] { return putBuffer(handle, input, inputLength, lastInput); });
}

// A null input passes putBuffer's check because the length is 0. Input carried from earlier calls
// is still processed, now as final, and the partial block goes to the filter.
VEL_API int32_t VelFlush(TableHandle handle) {
  return handleCall(handle, Message::FlushNullHandle,
                    [&] { return putBuffer(handle, nullptr, 0, 1); });
}
}
