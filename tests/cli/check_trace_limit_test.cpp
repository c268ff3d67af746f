// The tool's ways of looking at a table: --check, --dump, --trace and the
// --limit on a table that does not finish.
#include <gtest/gtest.h>

#include <chrono>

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

// Warnings leave the exit status at 0. A table without any prints nothing at all, so the check can
// be used silently in scripts.
TEST(Check, AGoodTableExitsWithZeroAndShowsItsWarnings) {
  TempFolder folder;
  const std::string clean = folder.write("clean.vlt", "'a' > 'b'\n");
  ToolResult r = runTool({"--check", "-t", clean});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");

  // The engine's own warnings come first; those of a store or switch
  // that is read but never given a value are the lint's, with their place.
  const std::string warned =
      folder.write("warned.vlt", "'a' > out(never) if(flag) 'x' endif do(d)\n'b' 'y'\n");
  r = runTool({"--check", "-t", warned});
  EXPECT_EQ(r.status, 0);
  // The engine's warning carries no line, so only the table's name stands before it. The lint's
  // follow in line order: out(never) starts at column 7 and, being ten characters long, leaves
  // if(flag) at column 18. The second line is reported at its first token.
  EXPECT_EQ(r.err, warned + ": warning: WARNING: do(d) used but never defined\n" + warned +
                       ":1:7: warning: store never is read but never stored into: it is always "
                       "empty\n" +
                       warned +
                       ":1:18: warning: switch flag is tested but never set: it is always off\n" +
                       warned +
                       ":2:1: warning: this line has no wedge, so it continues the replacement of "
                       "line 1; add the missing '>', or indent the line if it belongs there\n");

  // A run shows the engine's warnings alone.
  r = runTool({"-t", warned}, "b");
  // The warned table still loads and runs. The lint's warning about the same store is known by its
  // place, 1:7, so its absence shows that the lint stayed out of a normal run.
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(contains(r.err, "warning: WARNING: Store never used but never stored into")) << r.err;
  EXPECT_FALSE(contains(r.err, ":1:7:")) << r.err;
}

// The finding is printed as an error and the summary counts it as a warning treated as one, in the
// singular. The status becomes 2, as for a table that does not compile.
TEST(Check, WerrorMakesTheWarningsErrors) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "'a' > 'x'\nendfile > 'END' nl\n");
  const ToolResult r = runTool({"--check", "--Werror", "-t", table});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, table +
                       ":2:1: error: this change matches the end of the input without consuming "
                       "any, and nothing in its replacement ends processing, so it matches again "
                       "for ever; add endfile to the replacement\n"
                       "velora: " +
                       table + ": 1 warning treated as an error\n");

  // The same table with endfile added to the replacement, as the message advises, passes.
  const std::string clean = folder.write("clean.vlt", "'a' > 'x'\nendfile > 'END' nl endfile\n");
  EXPECT_EQ(runTool({"--check", "--Werror", "-t", clean}).status, 0);
}

// The arrow starts at column 5, after 'a' and a blank. The hint repeats the place of the error and
// is not counted, so the summary still says 1 error.
TEST(Check, AnArrowForTheWedgeGetsAHint) {
  TempFolder folder;
  const std::string table = folder.write("arrow.vlt", "'a' -> 'b'\n");
  const ToolResult r = runTool({"--check", "-t", table});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, table + ":1:5: error: Unrecognized keyword\n" + table +
                       ":1:5: hint: the wedge is '>'\n"
                       "velora: " +
                       table + ": 1 error; the table was not loaded\n");
}

size_t countOf(const std::string &text, const std::string &part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Each error costs the same however many there are: 32,000 one-line errors
// (with a hint on the last line) and 1.6 MB of unrecognized keywords, in a
// check and in a run, within a bound far above what they take (well under
// a second) and far below what a cost growing with the errors took (35 s
// and more than a minute).
TEST(Check, ManyErrorsTakeTimeInProportion) {
  TempFolder folder;
  std::string lines;
  for (int i = 0; i < 32000; ++i)
    lines += "'a' > bogus\n";
  lines += "'a' -> 'b'\n";
  const std::string oneALine = folder.write("lines.vlt", lines);
  std::string words;
  for (int i = 0; i < 4000; ++i) {
    for (int w = 0; w < 199; ++w)
      words += "z ";
    words += "z\n";
  }
  const std::string keywords = folder.write("keywords.vlt", words);
  struct Case {
    std::vector<std::string> arguments;
    size_t errors;
    double seconds;
  };
  const Case cases[] = {
      {{"--check", "-t", oneALine}, 32001, 8},
      {{"-t", oneALine}, 32001, 8},
      {{"--check", "-t", keywords}, 800000, 20},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.arguments[c.arguments.size() - 1] + " " + c.arguments[0]);
    const auto start = std::chrono::steady_clock::now();
    const ToolResult r = runTool(c.arguments, "a");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(countOf(r.err, ": error: Unrecognized keyword\n"), c.errors);
    EXPECT_LT(took.count(), c.seconds);
  }
  const ToolResult r = runTool({"--check", "-t", oneALine});
  EXPECT_TRUE(contains(r.err, oneALine + ":32001:5: hint: the wedge is '>'\n"))
      << r.err.substr(r.err.size() - 300);
}

// Group a is opened again after group b, which the engine reports without a line. The message then
// has the table's name alone in front, and the summary gives no number of errors.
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
  // The number after L is the line of the table. Only these lines are looked for, so the dump may
  // hold more around them.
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
  // Quotes and newlines in the matched text are escaped, which keeps each trace entry on one line.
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

// The trap of writing at the end of the input: endfile matches again after
// its replacement, for ever, until the runaway guard stops it.
TEST(Runaway, AnEndfileChangeThatDoesNotEndProcessingIsStopped) {
  TempFolder folder;
  const std::string table = folder.write("end.vlt", "endfile > 'END' nl\n");
  const ToolResult r = runTool({"-t", table}, "text\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velora: ?VEL-F-The change on table line 1 matched 1000000 times in a row "
                   "without consuming input; processing stopped\n"
                   "velora: " +
                       table + ": the table failed while processing standard input\n");
  // The text takes 5 bytes and each END with its newline 4, so the first 13 bytes hold the text
  // and two rounds of the replacement.
  EXPECT_EQ(r.out.compare(0, 13, "text\nEND\nEND\n"), 0);
  // One million rounds of 4 bytes after the 5 bytes of text make 4000005, the most that may be
  // written before the guard stops the table.
  EXPECT_LE(r.out.size(), 4000005u);

  // Written as the guide shows it, the change ends processing.
  const std::string fixed = folder.write("fixed.vlt", "endfile > 'END' nl endfile\n");
  const ToolResult once = runTool({"-t", fixed}, "text\n");
  EXPECT_EQ(once.status, 0) << once.err;
  EXPECT_EQ(once.out, "text\nEND\n");
}

TEST(Runaway, ATableThatRepeatsAZeroLengthMatchFewerTimesFinishes) {
  TempFolder folder;
  const std::string table =
      folder.write("count.vlt", "begin > store(n) '0' endstore\n"
                                "'' > incr(n) ifeq(n) '999999' begin store(n) '0' endstore "
                                "fwd(1) end\n");
  // The counter reaches 999999 on the 999999th match, which resets it and moves one character on,
  // so no run without consuming input gets to 1000000. Over the two characters there are 1999998
  // matches, more than the limit, so this passes only if the guard starts counting again once
  // input is consumed.
  const ToolResult r = runTool({"-t", table}, "ab");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "ab");
  EXPECT_EQ(r.err, "");
}

} // namespace
} // namespace cli_test
