// Calls made from inside the callbacks of a run, for the call-ways fuzz
// target: at some of the calls of the input filter, the output filter and
// the match callback, a call drawn from the seed is made on the table being
// run or on a second table. Calls on the table being run, other than the
// queries, must be refused with message 141 and leave the run as it was;
// a run of the second table must give the bytes it gives outside; a query
// must answer the same before and after a call on the second table.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"

namespace velfuzz {

class NestedCalls {
public:
  // Nested calls are made, from here on, on `outer` while it runs, every
  // `every`-th callback, at most kMaxCalls per run.
  static void start(TableHandle outer, uint32_t seed) {
    NestedCalls &n = get();
    n.outer_ = outer;
    n.sizes_ = Sizes(seed ^ 0x5A5A5Au);
    n.every_ = 1 + n.sizes_.next() % 7;
    n.countdown_ = n.every_;
    n.callsLeft_ = kMaxCalls;
  }
  static void stop() { get().outer_ = nullptr; }

  // Called by the callbacks of the outer run.
  static void maybeCall() {
    NestedCalls &n = get();
    if (!n.outer_ || n.callsLeft_ == 0 || n.inside_ || --n.countdown_ > 0)
      return;
    n.countdown_ = n.every_;
    --n.callsLeft_;
    n.inside_ = true;
    n.callOnce();
    n.inside_ = false;
  }

  static int32_t onMatch(TableHandle handle, int32_t line) {
    require(handle == get().outer_ || !get().outer_, "match callback handle");
    require(line >= 0, "match callback line", std::to_string(line));
    maybeCall();
    return 1;
  }

private:
  static constexpr int kMaxCalls = 48;
  static constexpr const char *kOtherTable = "'a' > 'bc'\n'c' > dup dup\nnl > '|' nl\n";

  static NestedCalls &get() {
    static NestedCalls n;
    return n;
  }

  // The second table, loaded once, and what it makes of `input` outside
  // any callback.
  TableHandle other() {
    if (!other_) {
      require(VelLoadTableFromBuffer(kOtherTable, &other_) == 0, "second table load");
      require(VelSetErrorCallBack(other_, noMessages) == 0, "second table error callback");
      otherInput_ = "a cat\nand a car\n";
      otherAlone_ = runOther();
      require(!otherAlone_.empty(), "second table output");
    }
    return other_;
  }

  std::string runOther() {
    char out[256];
    int32_t length = sizeof out;
    const int32_t result = VelProcessBuffer(other_, otherInput_.data(),
                                            static_cast<int32_t>(otherInput_.size()), out, &length);
    require(result == 0, "second table run result", std::to_string(result));
    return std::string(out, static_cast<size_t>(length));
  }

  // Pieces through VelMultiProcessBuffer, after a reinitialisation.
  std::string runOtherInPieces() {
    require(VelReinitializeTable(other_) == 0, "second table reinitialisation");
    std::string output;
    size_t at = 0;
    for (int calls = 0; calls < 10000; ++calls) {
      const size_t piece = std::min(otherInput_.size() - at, static_cast<size_t>(sizes_.pick(9)));
      const bool last = at + piece == otherInput_.size();
      // pick() may give more than it is asked for; the buffer is its size.
      std::vector<char> out(static_cast<size_t>(sizes_.pick(8)));
      int32_t length = static_cast<int32_t>(out.size());
      const int32_t result = VelMultiProcessBuffer(
          other_, otherInput_.data() + at, static_cast<int32_t>(piece), last, out.data(), &length);
      require(result >= 0, "second table pieces result", std::to_string(result));
      output.append(out.data(), static_cast<size_t>(length));
      at += piece;
      if (result == 1)
        return output;
    }
    finding("second table pieces never complete");
  }

  static intptr_t noMessages(uint16_t number, uint16_t, intptr_t, int32_t *) {
    finding("second table reported a message", std::to_string(number));
  }

  // What the queries show of the outer run, to compare before and after.
  static std::string snapshot() {
    char input[64];
    char groups[64];
    char store[64];
    VelQueryInput(nullptr, input, sizeof input - 1);
    VelGetActiveGroups(nullptr, groups, sizeof groups);
    VelGetActiveStore(nullptr, store, sizeof store);
    return std::string(input) + "|" + groups + "|" + store;
  }

  // A call on the outer table that its being in use refuses.
  int32_t refusedCall(uint32_t which) {
    char out[16];
    int32_t length = sizeof out;
    switch (which % 10) {
    case 0:
      return VelUnloadTable(outer_);
    case 1:
      return VelReinitializeTable(outer_);
    case 2:
      return VelProcessBuffer(outer_, "a", 1, out, &length);
    case 3:
      return VelMultiProcessBuffer(outer_, "a", 1, 1, out, &length);
    case 4:
      return VelGetBuffer(outer_, out, &length);
    case 5:
      return VelFlush(outer_);
    case 6:
      return VelSetUpInputFilter(outer_, nullptr, 0);
    case 7:
      return VelSetErrorCallBack(outer_, nullptr);
    case 8:
      return VelSetDebugCallbacks(outer_, nullptr, nullptr);
    default:
      return VelSetUTF8Encoding(outer_, 1);
    }
  }

  void callOnce() {
    const uint32_t choice = sizes_.next();
    std::vector<Message> &log = messageLog();
    const size_t logged = log.size();
    const std::string before = snapshot();
    switch (choice % 3) {
    case 0: {
      other();
      require(runOther() == otherAlone_, "second table from inside differs from outside");
      break;
    }
    case 1: {
      other();
      require(runOtherInPieces() == otherAlone_,
              "second table in pieces from inside differs from outside");
      break;
    }
    default: {
      require(refusedCall(choice >> 2) == -1, "call on a table in use not refused");
      require(log.size() == logged + 1 && log.back().number == 141,
              "call on a table in use without message 141");
      break;
    }
    }
    require(snapshot() == before, "queries changed by a call from inside");
    // The refusals are reported to the outer table's callback; the run's
    // own messages are compared between the ways without them.
    log.resize(logged);
  }

  TableHandle outer_ = nullptr;
  TableHandle other_ = nullptr;
  std::string otherInput_;
  std::string otherAlone_;
  Sizes sizes_{0};
  uint32_t every_ = 1;
  uint32_t countdown_ = 1;
  int callsLeft_ = 0;
  bool inside_ = false;
};

} // namespace velfuzz
