// The buffer and stream calls: their argument checks, results and calling
// order, how output left over and held bytes reach the next call, and the
// debug callbacks of a run.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "interface/table_handle.h"
#include "run_support.h"
#include "test_support.h"

namespace vel::test {
namespace {

// A negative result from an input filter ends the input: the run still completes normally, as the
// begin section test below relies on.
int32_t noInput(char *, int32_t, int32_t *) { return -1; }
// An output filter returns 0 for success; a result of 1 makes the run fail with message 92.
int32_t discard(char *, int32_t, int32_t *) { return 0; }

TEST(ProcessingCalls, RefuseBadArgumentsWithTheirMessages) {
  LoadedTable table("'a' > 'b'\n");
  recordReports(table);
  char out[8];
  int32_t length = 8;
  const auto last = [] { return reportNumbers().back(); };
  struct Step {
    int message;
    std::function<int32_t()> call;
  };
  length = 0;
  // The calls write to length, so the steps that need a given value set it inside their own
  // lambda. Messages 85 and 86 depend on the order: no filter has been set on the table when they
  // are provoked.
  const Step steps[] = {
      {82, [&] { return VelProcessBuffer(nullptr, "a", 1, out, &length); }},
      {102, [&] { return VelProcessBuffer(table, "a", 1, out, nullptr); }},
      {137, [&] { return length = 0, VelProcessBuffer(table, "a", 1, out, &length); }},
      {103, [&] { return length = 8, VelProcessBuffer(table, nullptr, 1, out, &length); }},
      {104, [&] { return length = 8, VelProcessBuffer(table, "a", 1, nullptr, &length); }},
      {94, [&] { return length = 8, VelProcessBuffer(table, "a", 0, out, &length); }},
      {105, [&] { return VelMultiProcessBuffer(nullptr, "a", 1, 1, out, &length); }},
      {106, [&] { return length = 8, VelMultiProcessBuffer(table, nullptr, 1, 1, out, &length); }},
      {107, [&] { return VelMultiProcessBuffer(table, "a", 1, 1, out, nullptr); }},
      {108, [&] { return length = 0, VelMultiProcessBuffer(table, "a", 1, 1, out, &length); }},
      {109, [&] { return length = 8, VelMultiProcessBuffer(table, "a", 1, 1, nullptr, &length); }},
      {80, [&] { return VelGetBuffer(nullptr, out, &length); }},
      {101, [&] { return VelGetBuffer(table, nullptr, &length); }},
      {93, [&] { return VelGetBuffer(table, out, nullptr); }},
      {85, [&] { return length = 8, VelGetBuffer(table, out, &length); }},
      {90, [&] { return VelPutBuffer(nullptr, "a", 1, 0); }},
      {86, [&] { return VelPutBuffer(table, "a", 1, 0); }},
      {133, [&] { return VelFlush(nullptr); }},
      {77, [&] { return VelSetUpInputFilter(nullptr, noInput, 0); }},
      {100, [&] { return VelSetUpInputFilter(table, nullptr, 0); }},
      {87, [&] { return VelSetUpOutputFilter(nullptr, discard, 0); }},
  };
  for (const Step &step : steps) {
    EXPECT_EQ(step.call(), -1) << step.message;
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(last(), step.message);
  }
  // With an output filter in place VelPutBuffer gets past message 86, and only then does the null
  // input with a length of 3 come to light as message 96.
  ASSERT_EQ(VelSetUpOutputFilter(table, discard, 0), 0);
  EXPECT_EQ(VelPutBuffer(table, nullptr, 3, 0), -1);
  EXPECT_EQ(last(), 96);
}

// The host's buffers are only used during the call that receives them:
// afterwards the handle points into none of them. The filter buffer stays
// the pull way's source, with the input the filter placed still to read.
TEST(HostBuffers, AreForgottenWhenTheCallReturns) {
  LoadedTable table("'a' > 'b'\n");
  // A reference to the live state, not a copy, so each check below sees what the latest call left
  // behind.
  const EngineState &s = table.handle()->state;
  const std::string input(600, 'a');
  std::vector<char> out(1000);
  int32_t length = 0;
  struct Way {
    const char *name;
    std::function<int32_t()> call;
    int32_t result;
  } ways[] = {
      {"VelProcessBuffer",
       [&] {
         length = 1000;
         return VelProcessBuffer(table, input.data(), 600, out.data(), &length);
       },
       0},
      {"VelMultiProcessBuffer",
       [&] {
         length = 1000;
         return VelMultiProcessBuffer(table, input.data(), 600, 0, out.data(), &length);
       },
       0},
      {"VelPutBuffer",
       [&] {
         // The filter is set inside the step, after the reinitialisation at the top of the loop
         // and before the push that needs it.
         EXPECT_EQ(VelSetUpOutputFilter(table, discard, 0), 0);
         return VelPutBuffer(table, input.data(), 600, 0);
       },
       0},
  };
  for (const Way &way : ways) {
    ASSERT_EQ(VelReinitializeTable(table), 0);
    EXPECT_EQ(way.call(), way.result) << way.name;
    EXPECT_EQ(s.inputSource, nullptr) << way.name;
    EXPECT_EQ(s.inputLength, 0) << way.name;
    // The push way may leave the output area set, but then it has to be the handle's own filter
    // buffer and not memory of the host.
    EXPECT_TRUE(s.outputArea == nullptr || s.outputArea == s.outputFilterBuffer.get()) << way.name;
  }
  ASSERT_EQ(VelReinitializeTable(table), 0);
  const std::string pulled(30000, 'a');
  setFilterInput(pulled, 1024);
  ASSERT_EQ(VelSetUpInputFilter(table, giveFilterInput, 0), 0);
  std::string output;
  int32_t result = 0;
  // One byte is taken per call, so the 30,000 bytes of output are spread over about as many calls,
  // and the pointers are checked after each of them. The limit of 100,000 ends the loop if the run
  // never completes.
  for (int calls = 0; result == 0 && calls < 100000; ++calls) {
    length = 1;
    result = VelGetBuffer(table, out.data(), &length);
    output.append(out.data(), static_cast<size_t>(length));
    EXPECT_EQ(s.inputSource, s.inputFilterBuffer.get());
    EXPECT_EQ(s.outputArea, nullptr);
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(output, std::string(30000, 'b'));
}

// Two matches of three bytes need 6 bytes of output. A buffer of 5 fails and sets the length to 0,
// so no partial output is reported; a buffer of 6 fits exactly. No reinitialisation is needed
// after the failure.
TEST(ProcessBuffer, TooSmallAnOutputBufferFailsWithMessage83) {
  LoadedTable table("'a' > 'xyz'\n");
  recordReports(table);
  char out[64];
  int32_t length = 5;
  EXPECT_EQ(VelProcessBuffer(table, "aa", 2, out, &length), -1);
  EXPECT_EQ(length, 0);
  ASSERT_EQ(reportNumbers(), std::vector<int>{83});
  EXPECT_EQ(reports()[0].text, "VelProcessBuffer was passed output buffer of only 5 bytes, more "
                               "needed!\nRerun with larger output buffer!\n");
  length = 6;
  EXPECT_EQ(VelProcessBuffer(table, "aa", 2, out, &length), 0);
  EXPECT_EQ(std::string(out, static_cast<size_t>(length)), "xyzxyz");
  length = 6; // and again: every call starts a new run
  EXPECT_EQ(VelProcessBuffer(table, "aa", 2, out, &length), 0);
  EXPECT_EQ(std::string(out, static_cast<size_t>(length)), "xyzxyz");
}

// The input of 10 bytes holds two matches that each grow by one byte, which makes 12 bytes of
// output. The first 11 calls return 2 for more to come, and the call that hands out the twelfth
// byte returns 1 itself, with no extra empty call after it.
TEST(MultiProcessBuffer, HandsOutTheOutputOneByteAtATimeAndThenCompletes) {
  LoadedTable table("'a' > 'AA'\n");
  recordReports(table);
  char out[1];
  int32_t length = 1;
  std::vector<int32_t> results;
  std::string output;
  int32_t result = VelMultiProcessBuffer(table, "abcdefghia", 10, 1, out, &length);
  for (int calls = 0; calls < 100; ++calls) {
    results.push_back(result);
    output.append(out, static_cast<size_t>(length));
    if (result != 2)
      break;
    // The refusal must not disturb the run: the x never appears in the output, and the byte
    // already handed out is followed by the next one as if nothing had happened.
    if (calls == 0) { // input now is refused
      length = 1;
      EXPECT_EQ(VelMultiProcessBuffer(table, "x", 1, 1, out, &length), -1);
      EXPECT_EQ(reportNumbers(), std::vector<int>{113});
    }
    length = 1;
    // A null input of length 0 asks only for waiting output. The length goes in as the size of the
    // area and comes back as the bytes written, so it is set again before each call.
    result = VelMultiProcessBuffer(table, nullptr, 0, 1, out, &length);
  }
  EXPECT_EQ(output, "AAbcdefghiAA");
  std::vector<int32_t> expected(11, 2);
  expected.push_back(1);
  EXPECT_EQ(results, expected);
  // After completion even a call without input is refused, and only a reinitialisation opens the
  // handle for another run.
  length = 1;
  EXPECT_EQ(VelMultiProcessBuffer(table, nullptr, 0, 1, out, &length), -1);
  EXPECT_EQ(reportNumbers().back(), 111);
  ASSERT_EQ(VelReinitializeTable(table), 0);
  EXPECT_EQ(runTable(table, "a", CallWay::MultiProcessBuffer, 1, 1), "AA");
}

TEST(MultiProcessBuffer, KeepsInputUnreadWhenTheOutputAreaFills) {
  // Each call gives 5000 bytes of input but takes only 100 bytes of output,
  // so once output leaves the back buffer most input of a call is unread;
  // the engine keeps it and reads it first at the next call.
  LoadedTable table("'a' > 'bbb'\n");
  const std::string piece(5000, 'a');
  std::string output;
  char out[100];
  int32_t length = 0;
  // These calls take at most 400 of the 60,000 bytes that the four pieces produce. None is marked
  // as the last input, so each returns 0 and accepts the next piece.
  for (int i = 0; i < 4; ++i) {
    length = sizeof out;
    ASSERT_EQ(VelMultiProcessBuffer(table, piece.data(), 5000, 0, out, &length), 0);
    output.append(out, static_cast<size_t>(length));
  }
  // Starting at 2 lets the loop make its first call, which also marks the end of the input. At 100
  // bytes a call the remaining output needs roughly 600 calls, far below the limit.
  int32_t result = 2;
  for (int calls = 0; result == 2 && calls < 100000; ++calls) {
    length = sizeof out;
    result = VelMultiProcessBuffer(table, nullptr, 0, 1, out, &length);
    output.append(out, static_cast<size_t>(length));
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(output, std::string(60000, 'b'));
}

TEST(GetBuffer, FillsWholeBuffersThenCompletesWithTheRest) {
  LoadedTable table("'a' > 'aa'\n");
  recordReports(table);
  // The filter is passed as a plain function pointer, so its lambda can capture nothing and
  // reaches the input through statics. They outlive the test body and are therefore set afresh
  // rather than by their initialisers.
  static std::string input;
  input.assign(1500, 'a');
  static size_t given;
  given = 0;
  ASSERT_EQ(VelSetUpInputFilter(
                table,
                [](char *buffer, int32_t size, int32_t *) -> int32_t {
                  // Once the input is used up n is 0, and that result tells the engine that no
                  // more input will come.
                  const size_t n = std::min(input.size() - given, static_cast<size_t>(size));
                  std::memcpy(buffer, input.data() + given, n);
                  given += n;
                  return static_cast<int32_t>(n);
                },
                0),
            0);
  char out[1024];
  std::vector<int32_t> lengths;
  int32_t result = 0;
  while (result == 0) {
    int32_t length = sizeof out;
    result = VelGetBuffer(table, out, &length);
    lengths.push_back(length);
  }
  EXPECT_EQ(result, 1);
  // The 1,500 bytes of input double to 3,000, which is 1024 + 1024 + 952. The short last buffer
  // arrives together with the completion code 1, so a host has to use the length of that call too.
  EXPECT_EQ(lengths, (std::vector<int32_t>{1024, 1024, 952}));
  int32_t length = sizeof out;
  EXPECT_EQ(VelGetBuffer(table, out, &length), -1);
  EXPECT_EQ(reportNumbers(), std::vector<int>{112});
}

// The filter ends the input at its first call, so nothing is ever matched, and the text of the
// begin section still arrives with the completion code.
TEST(GetBuffer, AnEmptyInputStillRunsTheBeginSection) {
  LoadedTable table("begin > 'hello'\n'a' > 'b'\n");
  ASSERT_EQ(VelSetUpInputFilter(table, noInput, 0), 0);
  char out[16];
  int32_t length = sizeof out;
  EXPECT_EQ(VelGetBuffer(table, out, &length), 1);
  EXPECT_EQ(std::string(out, static_cast<size_t>(length)), "hello");
}

TEST(PutBuffer, DeliversOutputInBlocksOf1024AndFailsOnAFilterError) {
  LoadedTable table("'a' > 'a'\n");
  recordReports(table);
  static std::vector<int32_t> blocks;
  static int32_t finalResult;
  blocks.clear();
  finalResult = 0;
  ASSERT_EQ(VelSetUpOutputFilter(
                table,
                [](char *, int32_t length, int32_t *data) -> int32_t {
                  blocks.push_back(length);
                  // The engine hands the filter a pointer to its data value, so the filter may
                  // keep a count there between calls.
                  ++*data;
                  // Full blocks always succeed; only a shorter block returns finalResult, which
                  // lets the second half of the test fail the run at its closing block.
                  return length < 1024 ? finalResult : 0;
                },
                0),
            0);
  const std::string input(5000, 'x');
  // The input is not marked as the last, so VelFlush is needed to be sure the remainder is
  // delivered: 5000 is four blocks of 1024 and one of 904.
  EXPECT_EQ(VelPutBuffer(table, input.data(), 5000, 0), 0);
  EXPECT_EQ(VelFlush(table), 0);
  EXPECT_EQ(blocks, (std::vector<int32_t>{1024, 1024, 1024, 1024, 904}));
  EXPECT_EQ(VelFlush(table), 0); // nothing more to pass on
  EXPECT_EQ(blocks.size(), 5u);
  ASSERT_EQ(VelReinitializeTable(table), 0);
  finalResult = 1;
  EXPECT_EQ(VelPutBuffer(table, "abc", 3, 1), -1);
  EXPECT_EQ(reportNumbers(), std::vector<int>{92});
}

// The output is four bytes for areas of two: a and the lead byte 0x83 fill the first, and 0x41 and
// b come in the second. A character may thus be split between calls, and a host must join the
// pieces before reading them as text.
TEST(DoubleByte, ASecondByteThatDoesNotFitIsTheFirstOfTheNextArea) {
  LoadedTable table("begin > doublebyte(x81,x40)\n'x' > 'a' 0x8341 'b'\n");
  char out[2];
  int32_t length = 2;
  std::string output;
  int32_t result = VelMultiProcessBuffer(table, "x", 1, 1, out, &length);
  output.append(out, static_cast<size_t>(length));
  EXPECT_EQ(output, "a\x83");
  while (result == 2) {
    length = 2;
    result = VelMultiProcessBuffer(table, nullptr, 0, 1, out, &length);
    output.append(out, static_cast<size_t>(length));
  }
  // The literal is broken before b because a hexadecimal escape takes in as many hex digits as
  // follow, and \x41b would be read as one escape.
  EXPECT_EQ(output, "a\x83\x41"
                    "b");
}

TEST(DoubleByte, ALeadByteEndingOneBufferPairsWithTheNext) {
  LoadedTable table("begin > doublebyte(x81,x40)\n0x82a0 > 'P'\n");
  const std::string input = "x\x82\xA0y\x82";
  // A piece of 1 separates 0x82 from 0xA0, and a piece of 2 does so as well, since the x shifts
  // the pair by one. The lead byte must be held until the next input arrives. The final 0x82 has
  // no partner and is passed on unchanged at the end of the input.
  for (int32_t piece : {1, 2}) {
    EXPECT_EQ(runTable(table, input, CallWay::MultiProcessBuffer, piece, 64), "xPy\x82") << piece;
  }
  EXPECT_EQ(runTable(table, input, CallWay::GetBuffer, 2, 64), "xPy\x82");
}

TEST(DebugCallbacks, ReportEachMatchAndEachFurtherLineAndCanStopTheRun) {
  LoadedTable table("begin > 'b'\n"
                    "'a' > 'x'\n"
                    "'c' > 'y'\n"
                    "      do(d)\n"
                    "define(d) > 'z'\n");
  static std::vector<std::string> calls;
  static int stopAt;
  calls.clear();
  stopAt = 0;
  ASSERT_EQ(VelSetDebugCallbacks(
                table,
                [](TableHandle, int32_t line) -> int32_t {
                  calls.push_back("match " + std::to_string(line));
                  // A callback returns nonzero to go on and 0 to stop. The count is at least 1
                  // after the push, so a stopAt of 0 never stops the run.
                  return static_cast<int32_t>(calls.size()) != stopAt;
                },
                [](TableHandle, int32_t line) -> int32_t {
                  calls.push_back("line " + std::to_string(line));
                  return 1;
                }),
            0);
  EXPECT_EQ(runTable(table, "aca", CallWay::GetBuffer), "bxyzx");
  EXPECT_EQ(calls, (std::vector<std::string>{"line 1", "match 2", "match 3", "line 4", "line 5",
                                             "match 2"}));
  calls.clear();
  // The line callback always returns 1, so the stop has to come from a match that is the third
  // event. The count staying at 3 shows that neither callback is called after the stop.
  stopAt = 3;
  EXPECT_EQ(runTable(table, "aaaa", CallWay::GetBuffer), "<failed>");
  EXPECT_EQ(calls.size(), 3u);
}

} // namespace
} // namespace vel::test

namespace vel::test {
namespace {

TEST(NewRun, StartsWithNothingLeftFromAStoppedOne) {
  LoadedTable table("'!' > excl(1)\n");
  recordReports(table);
  char out[64];
  int32_t length = sizeof out;
  // The failing ! stands between text already taken in and 500 bytes still unread, so both output
  // and input are left over when the run stops. Any of either would show up beside the zz of the
  // next runs.
  const std::string input = "ab!" + std::string(500, 'y');
  EXPECT_EQ(VelMultiProcessBuffer(table, input.data(), static_cast<int32_t>(input.size()), 0, out,
                                  &length),
            -1);
  EXPECT_EQ(reportNumbers(), std::vector<int>{50});
  EXPECT_EQ(runTable(table, "zz", CallWay::MultiProcessBuffer), "zz");
  EXPECT_EQ(runTable(table, "zz", CallWay::GetBuffer), "zz");
}

// In a caseless table a capital in the input can carry over to the output of a replacement. The
// first run ends right after such a capital; were it still remembered, the second run would give B
// in place of b.
TEST(NewRun, DoesNotCapitaliseAfterARunThatEndedOnACapital) {
  LoadedTable table("begin > caseless\n'a' > 'b'\n");
  EXPECT_EQ(runTable(table, "X", CallWay::MultiProcessBuffer), "X");
  EXPECT_EQ(runTable(table, "a", CallWay::MultiProcessBuffer), "b");
}

} // namespace
} // namespace vel::test

namespace vel::test {
namespace {

TEST(Suspension, AReplacementStopsWhenAOneByteAreaIsFullAndGoesOnAtTheNextCall) {
  // Once 19,999 cells wait in the back buffer, each emitted cell passes
  // one byte on, so the replacement of x fills a 1-byte area at once.
  LoadedTable table("'x' > 'ABCDEFGHIJ'\n");
  const std::string input = std::string(20000, 'y') + "x";
  char out[1];
  std::string output;
  bool suspendedMidReplacement = false;
  int32_t length = 1;
  int32_t result = VelMultiProcessBuffer(table, input.data(), static_cast<int32_t>(input.size()), 1,
                                         out, &length);
  for (int calls = 0; result == 2 && calls < 100000; ++calls) {
    output.append(out, static_cast<size_t>(length));
    // A set resume point between two calls means the run stopped inside a replacement. It is
    // looked at only after calls that returned 2, and one sighting is enough for the flag to stay
    // set.
    suspendedMidReplacement |= table.handle()->state.resumePoint != kNoPosition;
    length = 1;
    result = VelMultiProcessBuffer(table, nullptr, 0, 1, out, &length);
  }
  // The loop ends before it can append the output of the completing call, so that last piece is
  // added here.
  output.append(out, static_cast<size_t>(length));
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(suspendedMidReplacement);
  EXPECT_EQ(output, std::string(20000, 'y') + "ABCDEFGHIJ");
}

} // namespace
} // namespace vel::test
