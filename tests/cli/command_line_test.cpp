// The command line: help, version, the manual page, and every way a
// command line can be wrong. None of these needs a table to run.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "tool_process.h"

namespace cli_test {
namespace {

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
  const ToolResult help = runTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: velora -t TABLE"), std::string::npos);
  EXPECT_EQ(help.err, "");

  const ToolResult version = runTool({"--version"});
  EXPECT_EQ(version.status, 0);
  // regex_match has to cover the whole text, so one line with three numbers is all the tool may
  // print.
  EXPECT_TRUE(std::regex_match(version.out, std::regex("velora [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
}

// Every option the help names, short or long, in the order it names them.
std::vector<std::string> optionsNamedIn(const std::string &text, const std::regex &pattern) {
  // Takes capture group 1 of each match, so a pattern passed here must have one; without it the
  // names would come out empty.
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it)
    names.push_back((*it)[1].str());
  return names;
}

// Collects the options into two sets, so neither their order nor a repeated mention matters: only
// an option missing on one side makes the test fail.
TEST(CommandLine, HelpAndManualPageNameTheSameOptions) {
  const std::string help = runTool({"--help"}).out;
  const std::string manual = readFile(VELORA_MANUAL);
  ASSERT_FALSE(manual.empty());
  // Option lines of the help start with blanks and a dash.
  std::set<std::string> inHelp;
  // An option counts only at the start of an indented line, so one mentioned within a sentence is
  // passed over. A line that starts with -t, --table gives -t here and --table in the next loop,
  // whose pattern steps over the short form.
  for (const std::string &name : optionsNamedIn(help, std::regex(R"(\n +(-[a-z])[ ,])")))
    inHelp.insert(name);
  for (const std::string &name :
       optionsNamedIn(help, std::regex(R"(\n +(?:-[a-z], )?(--[a-zA-Z0-9]+))")))
    inHelp.insert(name);
  // In the manual page each option heads a .TP item: the line after .TP.
  std::set<std::string> inManual;
  std::istringstream lines(manual);
  bool itemHead = false;
  for (std::string line; std::getline(lines, line);) {
    // A dash is written as \- in the manual page, so \-\-table is found in that form and turned
    // into --table to compare with the help.
    if (itemHead)
      for (std::string name : optionsNamedIn(line, std::regex(R"(((?:\\-)+[a-zA-Z0-9]+))")))
        inManual.insert(std::regex_replace(name, std::regex(R"(\\-)"), "-"));
    // Set after the line has been looked at, so it is true for just the one line that follows .TP.
    itemHead = line == ".TP";
  }
  // Without a lower bound, two empty sets would compare equal and the test would pass if the
  // patterns stopped matching.
  EXPECT_GE(inHelp.size(), 15u);
  EXPECT_EQ(inHelp, inManual);
}

// The message is searched for within the error output, so a case may give just the part that tells
// it from the others.
struct UsageErrorCase {
  std::vector<std::string> arguments;
  std::string message;
};

TEST(CommandLine, UsageErrorsExitWithTwoAndSayWhatIsWrong) {
  // Among the cases: a switch after -t is not taken as the table's name, --table is reported under
  // its short form -t, and in the bundle -aZ only the unknown letter is named. Capitals count, so
  // -T is not -t.
  const UsageErrorCase cases[] = {
      {{}, "velora: no change table given; name one with -t TABLE"},
      {{"in.txt"}, "velora: no change table given"},
      {{"-t"}, "velora: no argument given for -t; it needs a change table file"},
      {{"-t", "-o", "out"}, "velora: no argument given for -t"},
      {{"-t", "x.vlt", "-o"}, "velora: no argument given for -o; it needs an output file"},
      {{"--table"}, "velora: no argument given for -t"},
      {{"--table=-"}, "velora: -t needs a change table file"},
      {{"-x", "-t", "x.vlt"}, "velora: unknown switch '-x'"},
      {{"-T", "x.vlt"}, "velora: unknown switch '-T'"},
      {{"-aZ", "-t", "x.vlt"}, "velora: unknown switch '-Z'"},
      {{"--bogus"}, "velora: unknown option '--bogus'"},
      {{"--append=yes", "-t", "x.vlt"}, "velora: option '--append' takes no argument"},
      {{"-t", "x.vlt", "--limit", "abc"}, "velora: --limit needs a whole number of millions"},
      {{"-t", "x.vlt", "--limit=0"}, "velora: --limit needs a whole number of millions"},
      {{"-t", "x.vlt", "--limit"}, "velora: no argument given for --limit"},
      {{"-t", "x.vlt", "--Werror"}, "velora: --Werror goes with --check"},
      {{"-t", "x.vlt", "a.txt", "b.txt"},
       "velora: more than one input file given: 'a.txt' and 'b.txt'"},
  };
  for (const UsageErrorCase &c : cases) {
    const ToolResult r = runTool(c.arguments);
    std::string shown;
    // The arguments joined by blanks label a failure, since the cases have no names.
    for (const std::string &a : c.arguments)
      shown += a + " ";
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_EQ(r.out, "") << shown;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << "\n" << r.err;
    EXPECT_NE(r.err.find("Try 'velora --help'"), std::string::npos) << shown;
  }
}

TEST(CommandLine, MissingTableIsNamedWithTheReason) {
  TempFolder folder;
  const std::string table = folder.file("nosuch.vlt");
  const ToolResult r = runTool({"-t", table}, "text");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // The whole error output is compared, so no pointer to --help may follow: the command line was
  // well formed and only the file is missing. The status is 2 all the same.
  EXPECT_EQ(r.err,
            "velora: cannot read the change table '" + table + "': No such file or directory\n");

  // The path exists but is a folder, so the reason has to be a different one from that of a
  // missing file.
  const ToolResult folderAsTable = runTool({"-t", folder.path().string()}, "text");
  EXPECT_EQ(folderAsTable.status, 2);
  EXPECT_NE(folderAsTable.err.find("Is a directory"), std::string::npos) << folderAsTable.err;
}

TEST(CommandLine, QuietWithAppendShowsTheDebuggersInformationText) {
  TempFolder folder;
  // The table does not exist, so the run ends without processing anything; only the text about the
  // two switches is checked, not the status.
  const ToolResult r = runTool({"-q", "-a", "-t", folder.file("nosuch.vlt")});
  EXPECT_NE(r.err.find("Both -q (quietly overwrite) and -a (append) command line parms "
                       "specified.\nBoth are ignored since they are incompatible!\n"),
            std::string::npos)
      << r.err;
}

} // namespace
} // namespace cli_test
