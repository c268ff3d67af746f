// The tool's ways of looking at a table: --check, --dump, --trace and the
// --limit on a table that does not finish.
#include <gtest/gtest.h>

#include "tool_process.h"

namespace cli_test {
namespace {

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

TEST(Check, CompileErrorsInTheFormEditorsJumpTo) {
  TempFolder folder;
  const std::string table = folder.write("bad.vlt", "'a' > 'b'\n"
                                                    "'q' > out(x) nosuch\n"
                                                    "\n"
                                                    "'c' > 'unmatched\n");
  const ToolResult r = runTool({"--check", "-t", table});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, table + ":2:14: error: Unrecognized keyword\n" + table +
                       ":4:17: error: Unmatched quote\n"
                       "velora: " +
                       table + ": 2 errors; the table was not loaded\n");

  // A normal run reports the same and processes nothing.
  const ToolResult run = runTool({"-t", table}, "abc");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(contains(run.err, table + ":2:14: error: Unrecognized keyword\n")) << run.err;
}

TEST(Check, AGoodTableExitsWithZeroAndShowsItsWarnings) {
  TempFolder folder;
  const std::string clean = folder.write("clean.vlt", "'a' > 'b'\n");
  ToolResult r = runTool({"--check", "-t", clean});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");

  const std::string warned = folder.write("warned.vlt", "'a' > out(never) if(flag) 'x' endif\n");
  r = runTool({"--check", "-t", warned});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, warned + ": warning: WARNING: Store never used but never stored into\n" +
                       warned +
                       ": warning: WARNING: Switch flag tested but never set or cleared\n");
}

TEST(Check, ATableThatFailsWithoutALineIsStillNamed) {
  TempFolder folder;
  const std::string table =
      folder.write("twice.vlt", "group(a)\n'x' > 'y'\ngroup(b)\n'y' > 'z'\ngroup(a)\n'z' > 'x'\n");
  const ToolResult r = runTool({"--check", "-t", table});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(contains(r.err, table + ": error: ?VEL-F-Group a multiply defined\n")) << r.err;
  EXPECT_TRUE(contains(r.err, "velora: " + table + ": the table was not loaded\n")) << r.err;
}

TEST(Dump, PrintsTheCompiledTable) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "'ab' > 'x' nl\n'c' > dup\n");
  const ToolResult r = runTool({"--dump", "-t", table});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "L1: 'ab' > 'x' nl\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "L2: 'c' > dup\n")) << r.out;
}

TEST(Trace, OneLinePerMatchAndPerFurtherLineOfAReplacement) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "begin > store(s) 'x'\n"
                                                  "        endstore\n"
                                                  "'ab' > 'X'\n"
                                                  "'\"' > 'Q'\n"
                                                  "       'R'\n"
                                                  "nl > nl\n");
  const ToolResult r = runTool({"--trace", "-t", table}, "ab\"c\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "XQRc\n");
  EXPECT_EQ(r.err, "1: executing\n"
                   "2: executing\n"
                   "3: matched \"ab\"\n"
                   "4: matched \"\\\"\"\n"
                   "5: executing\n"
                   "6: matched \"\\n\"\n");
}

TEST(Limit, StopsATableThatLoopsForever) {
  TempFolder folder;
  // The a goes back into the input and matches again, for ever.
  const std::string table = folder.write("loop.vlt", "'x' > 'y'\n'a' > 'a' back(1)\n");
  const ToolResult r = runTool({"--limit", "2", "-t", table}, "xxa");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velora: " + table +
                       ": stopped at table line 2 after 2 million units of work without "
                       "finishing (--limit 2)\n");

  // A table that finishes is not stopped.
  const ToolResult finishing = runTool({"--limit=1", "-t", table}, "xx");
  EXPECT_EQ(finishing.status, 0) << finishing.err;
  EXPECT_EQ(finishing.out, "yy");
}

} // namespace
} // namespace cli_test
