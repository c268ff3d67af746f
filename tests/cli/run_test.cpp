// Running tables through the tool: standard streams and files, append,
// line ends, UTF-8, and the errors of input, output and processing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "tool_process.h"

namespace cli_test {
namespace {

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

// A run from standard input to standard output.
struct PipeCase {
  const char *what;
  std::string table;
  // Placed after -t and the table name, so a case can add the input operand as well as options, as
  // {"-o", "-", "-"} does.
  std::vector<std::string> extraArguments;
  std::string input;
  std::string output;
};

TEST(Run, StandardInputToStandardOutput) {
  // With 'a' > 'x' written before 'ab' > 'Y', abaa still gives Y for ab and then x twice. The
  // byte-form literals are split where a or b follows \xfe or \xfd, because a hex escape would
  // take the letter in as another digit. The last case gives explicit lengths, 6 and 4, since a
  // plain literal would end at the zero byte.
  const PipeCase cases[] = {
      {"a plain change", "'a' > 'b'\n", {}, "banana\n", "bbnbnb\n"},
      {"the longer change first", "'a' > 'x'\n'ab' > 'Y'\n", {}, "abaa\n", "Yxx\n"},
      {"- names standard input and output", "'a' > 'b'\n", {"-o", "-", "-"}, "aa", "bb"},
      {"-n and -q change nothing", "'a' > 'b'\n", {"-n", "-q"}, "a", "b"},
      {"an empty input", "'a' > 'b'\n", {}, "", ""},
      {"a begin section writes before the input",
       "begin > 'head' nl\n'a' > 'b'\n",
       {},
       "a\n",
       "head\nb\n"},
      {"without -u omit drops one byte", "'<' > omit(1)\n", {}, "<\xc3\xa9>", "\xa9>"},
      {"with -u omit drops one character", "'<' > omit(1)\n", {"-u"}, "<\xc3\xa9>", ">"},
      {"--utf8 is -u", "'<' > omit(1)\n", {"--utf8"}, "<\xc3\xa9>", ">"},
      // Byte-form tables: change mark, search, wedge mark, replacement, change mark.
      {"a byte-form table",
       "\xfe"
       "a\xfd"
       "b\xfe",
       {},
       "xay",
       "xby"},
      {"a byte-form table with a zero byte",
       std::string("\xfe"
                   "a\xfd\0b\xfe",
                   6),
       {},
       "xay",
       std::string("x\0by", 4)},
  };
  for (const PipeCase &c : cases) {
    TempFolder folder;
    std::vector<std::string> arguments = {"-t", folder.write("t.vlt", c.table)};
    arguments.insert(arguments.end(), c.extraArguments.begin(), c.extraArguments.end());
    const ToolResult r = runTool(arguments, c.input);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    EXPECT_EQ(r.out, c.output) << c.what;
    // Must be empty, so a stray warning fails the case even when status and output are right.
    EXPECT_EQ(r.err, "") << c.what;
  }
}

TEST(Run, LargeInputStreamsThroughAPipe) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "'a' > 'bb'\n");
  std::string input;
  // 28 bytes a line make 5.6 million bytes, and three a's a line grow the output to 6.2 million.
  // Both are far more than a pipe holds, so the tool must write while it is still being fed.
  for (int i = 0; i < 200000; ++i)
    input += "a line with a few letters a\n";
  std::string expected;
  for (char c : input)
    expected += c == 'a' ? std::string("bb") : std::string(1, c);
  const ToolResult r = runTool({"-t", table}, input);
  EXPECT_EQ(r.status, 0) << r.err;
  // Compared as a bool so that a failure prints the size and not megabytes of text.
  EXPECT_TRUE(r.out == expected) << "output of " << r.out.size() << " bytes differs";
}

TEST(Run, FilesInAndOutOverwriteOrAppend) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "'a' > 'b'\n");
  const std::string input = folder.write("in.txt", "aXa\n");
  // Longer than the 4 bytes the first run writes, so a file that was not emptied first would still
  // show its old tail.
  const std::string output = folder.write("out.txt", "old content that is longer\n");

  ToolResult r = runTool({"-t", table, "-o", output, input});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(readFile(output), "bXb\n");

  r = runTool({"-t", table, "-a", "-o", output, input});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(output), "bXb\nbXb\n");

  // The long names must act as -t, -a and -o do, here with the output name joined by an equals
  // sign; the third line shows that append took effect.
  r = runTool({"--table", table, "--append", "--output=" + output, input});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(output), "bXb\nbXb\nbXb\n");

  // -q with -a: both are dropped and the output is overwritten.
  r = runTool({"-t", table, "-qa", "-o", output, input});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.err, "velora: warning: Both -q (quietly overwrite) and -a (append) "
                              "command line parms specified.\nBoth are ignored since they are "
                              "incompatible!\n"))
      << r.err;
  EXPECT_EQ(readFile(output), "bXb\n");

  // A file to standard output, and standard input to a file.
  r = runTool({"-t", table, input});
  EXPECT_EQ(r.out, "bXb\n");
  const std::string piped = folder.file("piped.txt");
  r = runTool({"-t", table, "-o", piped}, "aa\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(piped), "bb\n");
  r = runTool({"-t", table, "-a", "-o", piped}, "a\n");
  EXPECT_EQ(readFile(piped), "bb\nb\n");
}

// Bytes read from a named pipe are gone from it, so whatever the tool reads early, to find the
// first line end for instance, must still reach the output.
TEST(Run, ANamedPipeAsInputLosesNothing) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "'a' > 'x'\n");
  const std::string fifo = folder.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string output = folder.file("out.txt");
  // Opening a fifo for writing waits until a reader opens it, and runTool() does not return before
  // the tool ends, so the writer needs its own thread.
  std::thread writer([&] {
    const int fd = open(fifo.c_str(), O_WRONLY);
    const std::string content = "a\r\nba\r\n";
    if (fd >= 0) {
      EXPECT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
      close(fd);
    }
  });
  const ToolResult r = runTool({"-t", table, "-o", output, fifo});
  // Joined before the locals that the lambda holds by reference go away.
  writer.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(output), "x\r\nbx\r\n");
}

TEST(Run, TableNameWithoutExtensionFindsTheVltFile) {
  TempFolder folder;
  folder.write("swap.vlt", "'a' > 'b'\n");
  // No file named swap exists, only swap.vlt, so the load can succeed only through the added
  // extension.
  const ToolResult r = runTool({"-t", folder.file("swap")}, "a");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "b");
}

// The line ends of the output follow the first line end of the input, on
// every road through the tool; a binary table copies bytes unchanged.
TEST(Run, LineEndsFollowTheInput) {
  struct LineEndCase {
    const char *what;
    std::string table;
    std::string input;
    std::string output;
  };
  // With 'a' > 'x' nl 'y' and the input a CR LF, nl itself comes out as CR LF. With no line end in
  // the input there is nothing to follow, and nl is a plain LF. The binary case mixes both kinds,
  // so turning either into the other would show.
  const LineEndCase cases[] = {
      {"CR LF stays CR LF", "'a' > 'x'\n", "a\r\nba\r\n", "x\r\nbx\r\n"},
      {"LF stays LF", "'a' > 'x'\n", "a\nba\n", "x\nbx\n"},
      {"new lines of a table get CR LF too", "'a' > 'x' nl 'y'\n", "a\r\n", "x\r\ny\r\n"},
      {"no line end at all", "'a' > 'x' nl\n", "a", "x\n"},
      {"binary keeps carriage returns", "begin > binary\n'a' > 'x'\n", "a\r\nb\n", "x\r\nb\n"},
  };
  for (const LineEndCase &c : cases) {
    TempFolder folder;
    const std::string table = folder.write("t.vlt", c.table);
    const std::string input = folder.write("in.txt", c.input);
    const std::string output = folder.file("out.txt");

    const ToolResult fileToFile = runTool({"-t", table, "-o", output, input});
    EXPECT_EQ(fileToFile.status, 0) << c.what << "\n" << fileToFile.err;
    EXPECT_EQ(readFile(output), c.output) << c.what << " (file to file)";

    // Neither end can be rewound here, so the line end has to be found while the data passes
    // through.
    const ToolResult pipe = runTool({"-t", table}, c.input);
    EXPECT_EQ(pipe.out, c.output) << c.what << " (pipe to pipe)";

    const ToolResult fileToPipe = runTool({"-t", table, input});
    EXPECT_EQ(fileToPipe.out, c.output) << c.what << " (file to pipe)";
  }
}

TEST(Run, UnreadableInputIsNamed) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "'a' > 'b'\n");
  const std::string missing = folder.file("missing.txt");
  ToolResult r = runTool({"-t", table, missing});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "velora: cannot read the input '" + missing + "': No such file or directory\n");

  // Opening a folder for reading succeeds on Linux and only the read fails, so a check of the open
  // alone would miss this case.
  const std::string folderName = folder.path().string();
  r = runTool({"-t", table, "-o", folder.file("out.txt"), folderName});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "velora: cannot read the input '" + folderName + "': Is a directory\n");
}

TEST(Run, OutputInAMissingFolderIsNamed) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "'a' > 'b'\n");
  const std::string input = folder.write("in.txt", "a\n");
  const std::string output = folder.file("no/such/folder/out.txt");
  const std::string expected =
      "velora: cannot write the output '" + output + "': No such file or directory\n";

  ToolResult r = runTool({"-t", table, "-o", output, input});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, expected);

  // With standard input as the source the message is the same, since it names the output only.
  r = runTool({"-t", table, "-o", output}, "a\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, expected);
}

// Opening the output for overwriting would empty the input before it was read, and appending would
// feed the tool its own output. Both runs must therefore stop with status 2 and leave the input's
// one line as it was.
TEST(Run, OutputThatIsTheInputIsRefusedAndTheInputKept) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "'a' > 'b'\n");
  const std::string input = folder.write("in.txt", "a\n");
  for (bool append : {false, true}) {
    std::vector<std::string> arguments = {"-t", table, "-o", input, input};
    if (append)
      arguments.push_back("-a");
    const ToolResult r = runTool(arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(contains(r.err, "'" + input + "' is both the input and the output")) << r.err;
    EXPECT_EQ(readFile(input), "a\n");
  }
}

// A failed write is a file's failure, not the table's: status 2, as for an
// output that cannot be opened.
TEST(Run, OutputThatCannotBeWrittenFailsTheRun) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "'a' > 'b'\n");
  const std::string input = folder.write("in.txt", std::string(100000, 'a'));

  // /dev/full opens normally and fails each write with ENOSPC, so the error arises during output
  // and not at the open.
  ToolResult r = runTool({"-t", table, "-o", "/dev/full"}, std::string(100000, 'a'));
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(contains(r.err, "velora: cannot write the output '/dev/full': No space left on "
                              "device"))
      << r.err;

  r = runTool({"-t", table, "-o", "/dev/full", input});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(contains(r.err, "/dev/full")) << r.err;
}

TEST(Run, EngineMessagesGoToStandardError) {
  TempFolder folder;
  // decr of an empty store is a notice; processing goes on.
  ToolResult r = runTool({"-t", folder.write("notice.vlt", "'a' > decr(n) 'b'\n")}, "a");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "b");
  // The doubled wording is expected: the tool's prefix comes first, and the notice's own text
  // starts with Warning again.
  EXPECT_EQ(r.err, "velora: warning: Warning, cannot decr new variable, it is not decremented\n");

  // Leaving no group active is fatal: the run fails with status 1.
  const std::string fatal = folder.write("fatal.vlt", "group(main)\n'a' > excl(main)\n");
  // The x matches no change; the a then runs excl(main), and main is the only group, so none stays
  // active.
  r = runTool({"-t", fatal}, "xa");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.err, "velora: FATAL ERROR!\nexcl command in group main removes all "
                              "active groups\n"))
      << r.err;
  EXPECT_TRUE(
      contains(r.err, "velora: " + fatal + ": the table failed while processing standard input\n"))
      << r.err;
}

} // namespace
} // namespace cli_test
