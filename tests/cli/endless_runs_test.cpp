// Tables that would run or write without end: a message repeated without
// end is shown a hundred times and then summed up in one line, a loop of
// matches that gets no further in the input is ended by the engine, and a
// table whose output grows far beyond its input gets a hint to --limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tool_process.h"

namespace cli_test {
namespace {

size_t countOf(const std::string &text, const std::string &part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

struct RepeatCase {
  const char *what;
  const char *table;
  std::string input;
  const char *message; // the repeated message, as shown
  int status;
  const char *summary; // the line after the hundredth
};

void PrintTo(const RepeatCase &c, std::ostream *os) { *os << c.what; }

const RepeatCase kRepeats[] = {
    {"a run that ends by itself", "'a' > decr(n)\n", std::string(250, 'a'),
     "velora: warning: Warning, cannot decr", 0,
     "velora: the message 'Warning, cannot decr new variable, it is not decremented' came "
     "250 times, until the run came to its end; only the first 100 are shown\n"},
    {"a loop the engine ends", "'a' > 'aa' back(2)\n", "a", "velora: ?VEL-E-Backed up too far\n", 1,
     "velora: the message '?VEL-E-Backed up too far' came 980000 times, until the table failed; "
     "only the first 100 are shown\n"},
};

class RepeatedMessage : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatedMessage, IsShownAHundredTimesThenSummedUp) {
  const RepeatCase &c = GetParam();
  TempFolder folder;
  const ToolResult r = runTool({"-t", folder.write("t.vlt", c.table)}, c.input);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(countOf(r.err, c.message), 100u) << r.err.substr(0, 2000);
  EXPECT_EQ(countOf(r.err, c.summary), 1u)
      << r.err.substr(r.err.size() - std::min<size_t>(r.err.size(), 2000));
}

INSTANTIATE_TEST_SUITE_P(Runs, RepeatedMessage, ::testing::ValuesIn(kRepeats));

// Loops of matches over output moved back into the input end with the
// engine's message naming the table line of the last match.
TEST(EndlessLoop, OfChangesMovingBackIsEndedNamingTheLine) {
  TempFolder folder;
  const ToolResult r = runTool(
      {"-t", folder.write("t.vlt", "'x' > 'y'\n'a' > 'b' back(1)\n'b' > 'a' back(1)\n")}, "xa");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("velora: ?VEL-F-The change on table line 2 matched 1000000 times in a row "
                       "without getting further in the input; processing stopped\n"),
            std::string::npos)
      << r.err;
}

#ifndef VELORA_SANITIZED
// A repeat that writes 1.1 GB from one byte of input: one hint, once.
// (Some seconds of writing, so not in the slower sanitizer build.)
TEST(OutputGrowth, PastAGigabyteFromLittleInputGivesOneHintToLimit) {
  TempFolder folder;
  const std::string table =
      folder.write("t.vlt", "begin > store(s) 'xxxxxxxxxx' endstore\n"
                            "  begin store(t) outs(s) outs(s) endstore store(s) outs(t) endstore\n"
                            "  incr(n) ifneq(n) '16' repeat endif end\n"
                            "'a' > begin outs(s) incr(m) ifneq(m) '1700' repeat endif end\n");
  const std::string hint = "velora: warning: the output has passed 1 GB from 1 byte of input; if "
                           "the table writes without end, stop it with --limit\n";
  const ToolResult r = runTool({"-t", table, "-o", "/dev/null"}, "a");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, hint);
}
#endif

} // namespace
} // namespace cli_test
