// Unmatched input goes into the back buffer and on to the output area in
// blocks, and text-mode input becomes cells sixteen bytes at a time. The
// output must not depend on where a block edge falls: where the back
// buffer fills up for the first time, where an output area has one byte of
// room left, where a run meets the window's refill point, or where a
// carriage return or a NUL byte sits in the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "executor/executor.h"
#include "run_support.h"

namespace vel::test {
namespace {

using namespace std::string_literals;

constexpr CallWay kWays[] = {CallWay::ProcessBuffer, CallWay::MultiProcessBuffer,
                             CallWay::GetBuffer, CallWay::PutBuffer};

// Lines of x with a q every `spacing` cells, `length` cells in all.
std::string spacedInput(int length, int spacing) {
  std::string text;
  for (int i = 0; i < length; ++i)
    text += i % spacing == spacing - 1 ? 'q' : (i % 61 == 60 ? '\n' : 'x');
  return text;
}

// What a text-mode table that changes q into Q makes of `input`: carriage
// returns and NUL bytes are dropped, everything else passes on.
std::string textModeOutput(const std::string &input, bool changeQ) {
  std::string out;
  for (const char c : input)
    if (c != '\r' && c != '\0')
      out += changeQ && c == 'q' ? 'Q' : c;
  return out;
}

TEST(UnmatchedBlocks, GiveTheOutputOfOnePositionAtATimeWhereverABlockEnds) {
  // The back buffer holds 19,999 cells, so these lengths make it fill up
  // for the first time before, at and after the end of a run, and the
  // spacings put the q at every distance from the window's refill point
  // (a window refills every 196 cells) and from the four-cell steps of the
  // first-character test. An output area of one byte has one byte of room
  // at every write; the others run out of room part way through a block.
  const struct {
    int length;
    int spacing;
  } inputs[] = {{19998, 20000}, {19999, 20000}, {20000, 20000}, {20001, 7},
                {20150, 196},   {20150, 197},   {20150, 195},   {41000, 33},
                {41000, 4},     {41000, 1},     {41000, 31},    {41000, 19999}};
  const int32_t areas[] = {1, 2, 3, 100, 1024, 4099};
  const std::string table = "'q' > 'Q'\n";
  LoadedTable loaded(table);
  for (const auto &[length, spacing] : inputs) {
    const std::string input = spacedInput(length, spacing);
    const std::string expected = textModeOutput(input, true);
    for (const int32_t area : areas) {
      for (const CallWay way : kWays) {
        SCOPED_TRACE(std::to_string(length) + " cells, q every " + std::to_string(spacing) +
                     ", area " + std::to_string(area) + ", " + callWayName(way));
        EXPECT_EQ(runTable(loaded, input, way, 1024, area), expected);
      }
    }
  }
}

TEST(UnmatchedBlocks, KeepWhatBackAndPrecSeeOfTheBackBuffer) {
  // After a long unmatched run, prec looks at the last cell the run put
  // into the ring and back(3) takes the newest cells out of it again; the
  // same as with every position looked at alone.
  const std::string table = "begin > store(d) '0123456789' endstore\n"
                            "'#' prec(d) > '<' back(3)\n'<' > '[' fwd(3) ']'\n";
  std::string input;
  for (int i = 0; input.size() < 45000; ++i)
    input += std::string(static_cast<size_t>(i % 300), 'x') + std::to_string(i) + "#\n";
  LoadedTable loaded(table);
  for (const int32_t area : {1, 7, 1024}) {
    SCOPED_TRACE("area " + std::to_string(area));
    const std::string inRuns = runTable(loaded, input, CallWay::GetBuffer, 1024, area);
    setUnmatchedRunsForTesting(false);
    const std::string alone = runTable(loaded, input, CallWay::GetBuffer, 1024, area);
    setUnmatchedRunsForTesting(true);
    EXPECT_EQ(inRuns, alone);
    EXPECT_NE(inRuns.find('['), std::string::npos);
  }
}

TEST(TextModeInput, DropsCarriageReturnsAndNulBytesAtEveryBlockEdge) {
  // A carriage return, a NUL byte, or both together, at every offset of a
  // 16-byte block, at the ends of input pieces of several sizes and at the
  // window's fill limit; binary tables keep them.
  std::string input;
  for (int offset = 0; offset < 700; ++offset) {
    input += std::string(static_cast<size_t>(offset % 37), 'a');
    input += offset % 3 == 0 ? "\r\n" : (offset % 3 == 1 ? std::string(1, '\0') : "\r\0\r"s);
    input += std::string(static_cast<size_t>(offset % 16), 'b') + '\n';
  }
  input += "\r\r\r";
  const struct {
    const char *table;
    bool binary;
  } tables[] = {{"'q' > 'Q'\n", false},
                {"begin > utf8\n'q' > 'Q'\n", false},
                {"begin > binary\n'q' > 'Q'\n", true}};
  for (const auto &[table, binary] : tables) {
    LoadedTable loaded(table);
    const std::string expected = binary ? input : textModeOutput(input, false);
    for (const int32_t piece : {1, 15, 16, 17, 500, 1024}) {
      for (const CallWay way : kWays) {
        SCOPED_TRACE(std::string(table) + "piece " + std::to_string(piece) + ", " +
                     callWayName(way));
        EXPECT_EQ(runTable(loaded, input, way, piece, 1024), expected);
      }
    }
  }
}

} // namespace
} // namespace vel::test
