// Input that no change can begin with is passed on in runs; what a host
// sees must be what it sees when every position is looked at alone: the
// same output in every piece, and at every progress callback the same
// input ahead and output held back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "executor/executor.h"
#include "executor/matcher.h"
#include "interface/table_handle.h"
#include "run_support.h"

namespace vel::test {
namespace {

std::string sampleInput(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i)
    text += "plain words, a qu" + std::string(1, static_cast<char>('a' + i % 26)) + "\n";
  return text;
}

TEST(UnmatchedRuns, HostSeesWhatItSeesPositionByPosition) {
  const std::string changes = "'qu' > 'QU'\n'x' fol(v) > 'X'\n";
  // A one-byte output area with a short input; larger areas with an input
  // long enough to fill the back buffer, so cells leave it during runs
  // (progress calls, each querying the whole back buffer, further apart).
  const struct {
    int32_t area;
    int lines;
    int32_t interval;
  } runsOf[] = {{1, 200, 7}, {13, 1500, 97}, {4096, 1500, 97}};
  // Passed on into the back buffer, folded in caseless mode, and stored
  // away line by line (each line written out at its end).
  const std::string tables[] = {
      "begin > store(v) 'aeiou' endstore\n" + changes,
      "begin > caseless store(v) 'aeiou' endstore\n" + changes,
      "begin > store(v) 'aeiou' store(line)\n" + changes + "nl > out(line) nl store(line)\n",
      "begin > store(v) 'aeiou' endstore\n" + changes + "endfile > 'END' endfile\n",
  };
  for (const std::string &table : tables) {
    for (const auto &[area, lines, interval] : runsOf) {
      SCOPED_TRACE(table + "output area " + std::to_string(area));
      const std::string input = sampleInput(lines);
      const ObservedRun runs = pullObserved(table, input, area, interval);
      setUnmatchedRunsForTesting(false);
      const ObservedRun single = pullObserved(table, input, area, interval);
      setUnmatchedRunsForTesting(true);
      EXPECT_EQ(runs.pieces, single.pieces);
      ASSERT_GT(runs.progress.size(), 300u);
      EXPECT_EQ(runs.progress, single.progress);
    }
  }
}

// The cells the first-character set lets through to the group trials.
std::string cellsLetThrough(const std::string &table) {
  LoadedTable loaded(table);
  EngineState &s = loaded.handle()->state;
  makeCurrent(&s, loaded.handle());
  buildFirstCharSet(s);
  std::string cells;
  for (int c = 1; c < 256; ++c)
    if (s.firstCharSet[static_cast<size_t>(c)])
      cells += static_cast<char>(c);
  return cells;
}

TEST(UnmatchedRuns, AnEndfileChangeLeavesTheOtherCellsUntried) {
  // A change that can match without consuming a cell: every cell is tried.
  EXPECT_EQ(cellsLetThrough("begin > store(v) 'a'\nprec(v) > 'E'\n").size(), 255u);
  // One that needs the end of the input (endfile comes first in the code)
  // is tried only where no cell is ahead, where the set is not used.
  EXPECT_EQ(cellsLetThrough("'q' > 'Q'\nendfile > 'E' endfile\n"), "q");
  EXPECT_EQ(cellsLetThrough("begin > store(v) 'a'\n'q' > 'Q'\nprec(v) endfile > 'E'\n"), "q");
}

} // namespace
} // namespace vel::test
