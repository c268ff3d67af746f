// velora -d OUTDIR -j N FILE...: each output as a run over that file alone
// would make it, failures reported by name while the others go on, the
// refusals that keep every write inside OUTDIR and off the inputs, the
// exit status, and many files on several threads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "tool_process.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;

// Each test builds its tables and inputs in a TempFolder, passes a command line to runTool, and
// checks the exit status, the messages and the files left in the output folder. What an output
// should hold is either written out in the test or taken from oneFileRun, which runs the same
// table over one input with -o, so that the folder mode is measured against the single-file mode.
// The statuses expected are 0 for success, 1 when the table fails on a file, and 2 when a file
// cannot be read or written or the command is refused, with 2 winning when both happen.
bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

// The root comes from the macro VELORA_EXAMPLES, which the build must define as a string:
// example("wordcount", "input.txt") is that root followed by /wordcount/input.txt.
std::string example(const std::string &name, const std::string &file) {
  return std::string(VELORA_EXAMPLES) + "/" + name + "/" + file;
}

// The output of the tool over one file alone, written with -o.
std::string oneFileRun(const TempFolder &folder, std::vector<std::string> arguments,
                       const std::string &input) {
  // Every call in one folder writes the same single.out, so the content is returned, not the path,
  // which the next call would overwrite.
  const std::string output = folder.file("single.out");
  arguments.insert(arguments.end(), {"-o", output, input});
  const ToolResult r = runTool(arguments);
  // An ASSERT cannot stand in a function that returns a value, so a failed run is recorded here
  // and the read still goes on.
  EXPECT_EQ(r.status, 0) << input << "\n" << r.err;
  return readFile(output);
}

// The inputs of one case need different base names, as they all land flat in one output folder:
// deep/crlf.txt becomes out/crlf.txt. Two files called input.txt in one case would have the whole
// command refused.
struct SameAsAloneCase {
  const char *what;
  std::string table;                // a path
  std::vector<std::string> options; // besides -t, -d and -j
  std::vector<std::string> inputs;  // paths; the outputs use their base names
};

// Each case runs twice: once over all its inputs with -d and three threads, then once per input
// through oneFileRun with the same table and options. The outputs have to agree byte for byte.
TEST(Corpus, EveryOutputIsWhatARunOverThatFileAloneWrites) {
  TempFolder folder;
  fs::create_directories(folder.path() / "deep" / "er");
  const std::string crlf = folder.write("deep/crlf.txt", "a \"b\" -- c\r\nnext\r\n");
  const std::string empty = folder.write("deep/er/empty.txt", "");
  // The length is needed because of the NUL inside: the six bytes are a, CR, LF, NUL, a and 0x1a,
  // and without the 6 the string would end after the first three.
  const std::string raw = folder.write("raw.bin", std::string("a\r\n\0a\x1a", 6));
  const std::string binary = folder.write("binary.vlt", "begin > binary\n'a' > 'A'\n");
  const std::string version =
      folder.write("version.vlt", "'v' > out(velversionmajor) '.' out(velversionminor)\n");
  const std::string vs = folder.write("vs.txt", "v v\n");
  const SameAsAloneCase cases[] = {
      {"the examples with their inputs, one in a folder of its own",
       example("typography", "typography.vlt"),
       {},
       {example("greek-latin", "input.txt"), crlf, empty}},
      {"a table whose state runs to the end of each input",
       example("wordcount", "wordcount.vlt"),
       {},
       {example("wordcount", "input.txt"), crlf, empty, vs}},
      {"UTF-8",
       example("mask-names", "mask-names.vlt"),
       {"-u"},
       {example("mask-names", "input.txt"), crlf}},
      {"a binary table", binary, {}, {raw, crlf}},
      {"predefined stores in every input", version, {}, {vs, crlf, empty, raw}},
  };
  for (const SameAsAloneCase &c : cases) {
    const std::string out = folder.file("out");
    // The cases share one output folder, so it is emptied first; files left by the case before
    // would spoil the count of entries below.
    fs::remove_all(out);
    // The part common to both kinds of run is kept apart, so that the folder run and the single
    // runs cannot come to differ in table or options.
    std::vector<std::string> arguments = {"-t", c.table};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    std::vector<std::string> corpus = arguments;
    corpus.insert(corpus.end(), {"-d", out, "-j", "3"});
    corpus.insert(corpus.end(), c.inputs.begin(), c.inputs.end());
    const ToolResult r = runTool(corpus);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    EXPECT_EQ(r.err, "") << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    for (const std::string &input : c.inputs) {
      const std::string written = out + "/" + fs::path(input).filename().string();
      // A missing output ends the test here, since there would be nothing to compare.
      ASSERT_TRUE(fs::exists(written)) << c.what << ": " << written;
      EXPECT_EQ(readFile(written), oneFileRun(folder, arguments, input)) << c.what << ": " << input;
    }
    // One entry per input and no more, so a temporary file or a subfolder left behind fails the
    // case; the word count case, with four inputs, must leave exactly four.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()),
              static_cast<long>(c.inputs.size()))
        << c.what;
  }
}

TEST(Corpus, ExistingOutputsAreOverwrittenOrAppendedToAsWithOutput) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "'a' > 'b'\n");
  const std::string input = folder.write("in.txt", "aa\n");
  const std::string out = folder.file("out");
  fs::create_directory(out);
  // The old content, 21 bytes, is longer than the new one, 3 bytes, so an overwrite that did not
  // cut the file short would leave a tail behind "bb\n".
  folder.write("out/in.txt", "a longer old content\n");
  ToolResult r = runTool({"-t", table, "-d", out, input});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(folder.read("out/in.txt"), "bb\n");
  // With -a the second run adds its "bb\n" to the one the first run left, so the order of the two
  // runs matters.
  r = runTool({"-a", "-t", table, "-d", out, input});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(folder.read("out/in.txt"), "bb\nbb\n");
}

TEST(Corpus, AFileThatFailsIsNamedAndTheOthersGoOn) {
  TempFolder folder;
  // No group is left once an a is read.
  const std::string fatal = folder.write("fatal.vlt", "group(main)\n'a' > excl(main)\n'x' > 'y'\n");
  const std::string good1 = folder.write("good1.txt", "xxx\n");
  // The x is replaced before the a excludes the only group, so the failure comes in the middle of
  // this file, not at its start.
  const std::string bad = folder.write("bad.txt", "xa\n");
  const std::string good2 = folder.write("good2.txt", "x\n");
  const std::string missing = folder.file("missing.txt");
  fs::create_directory(folder.path() / "folder.txt");
  const std::string notAFile = folder.file("folder.txt");
  const std::string out = folder.file("out");

  // The failing file stands between two good ones, so the run has to get past it for good2 to be
  // written.
  ToolResult r = runTool({"-t", fatal, "-d", out, "-j", "2", good1, bad, good2});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(folder.read("out/good1.txt"), "yyy\n");
  EXPECT_EQ(folder.read("out/good2.txt"), "y\n");
  EXPECT_TRUE(contains(r.err, "velora: '" + bad + "': FATAL ERROR!")) << r.err;
  EXPECT_TRUE(
      contains(r.err, "velora: " + fatal + ": the table failed while processing '" + bad + "'\n"))
      << r.err;
  // Only files that fail are named; one that succeeded must not appear in the messages.
  EXPECT_FALSE(contains(r.err, good1)) << r.err;

  // A file that cannot be read counts worse than a failing table.
  r = runTool({"-t", fatal, "-d", out, missing, bad, notAFile, good1});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_TRUE(contains(r.err, "velora: cannot read the input '" + missing +
                                  "': No such file or directory\n"))
      << r.err;
  EXPECT_TRUE(contains(r.err, "velora: cannot read the input '" + notAFile + "': Is a directory\n"))
      << r.err;
  EXPECT_TRUE(contains(r.err, "the table failed while processing '" + bad + "'")) << r.err;
  EXPECT_FALSE(fs::exists(out + "/missing.txt")) << "nothing is written for a missing input";
  EXPECT_EQ(folder.read("out/good1.txt"), "yyy\n");

  // --limit stops each file on its own.
  const std::string loop = folder.write("loop.vlt", "'x' > 'y'\n'a' > 'a' back(1)\n");
  // good1 holds no a and finishes well within the limit, while in bad the a is put back and
  // matches again until the limit ends it. This counts as a table failure, hence status 1.
  r = runTool({"--limit", "1", "-t", loop, "-d", out, good1, bad});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(contains(r.err, "velora: " + loop +
                                  ": stopped at table line 2 after 1 million units of work "
                                  "without finishing '" +
                                  bad + "' (--limit 1)\n"))
      << r.err;
  EXPECT_EQ(folder.read("out/good1.txt"), "yyy\n");
}

TEST(Corpus, AnOutputThatCannotBeWrittenIsNamedAndTheOthersGoOn) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "'a' > 'b'\n");
  const std::string one = folder.write("one.txt", "a");
  const std::string two = folder.write("two.txt", "aa");
  const std::string three = folder.write("three.txt", "aaa");
  const std::string four = folder.write("four.txt", "a");
  const std::string outside = folder.write("outside.txt", "untouched");
  const std::string out = folder.file("out");
  // Three of the four output names are taken beforehand by things that must not be written to: a
  // folder, a symbolic link leading out of OUTDIR, and a FIFO. Only one.txt is free.
  fs::create_directories(out + "/two.txt");
  fs::create_symlink(outside, out + "/three.txt");
  // Opening a FIFO for writing normally blocks until a reader comes, and none does here, so a tool
  // that simply opened it would hang. The ASSERT makes sure the FIFO is there, as otherwise
  // four.txt would be an ordinary new output.
  ASSERT_EQ(mkfifo((out + "/four.txt").c_str(), 0666), 0);
  const ToolResult r = runTool({"-t", table, "-d", out, one, two, three, four});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(folder.read("out/one.txt"), "b");
  EXPECT_TRUE(contains(r.err, "velora: cannot write the output '" + out + "/two.txt': ")) << r.err;
  EXPECT_TRUE(contains(r.err, "velora: cannot write the output '" + out +
                                  "/three.txt': it is a symbolic link"))
      << r.err;
  EXPECT_TRUE(contains(r.err, "velora: cannot write the output '" + out +
                                  "/four.txt': it is not a regular file\n"))
      << r.err;
  // Had the link been followed, this file would now hold "bbb", the result for three.txt.
  EXPECT_EQ(folder.read("outside.txt"), "untouched") << "nothing is written outside OUTDIR";
}

// An output that fails while it is written (here past a file size limit,
// as on a full disk) is a file's failure, as one that cannot be opened:
// status 2, with the file and the system's reason.
TEST(Corpus, AWriteFailureIsAFilesFailureNamingTheFileAndTheReason) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "'a' > 'b'\n");
  const std::string small = folder.write("small.txt", "a");
  // The table turns each a into one b, so the output is as long as the input, 200000, twice the
  // limit set below, while small.txt needs a single byte.
  const std::string big = folder.write("big.txt", std::string(200000, 'a'));
  const std::string out = folder.file("out");
  ToolRun run;
  run.arguments = {"-t", table, "-d", out, "-j", "1", small, big};
  run.fileSizeLimit = 100000;
  const ToolResult r = runTool(run);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(folder.read("out/small.txt"), "b");
  // "File too large" is the system's text for EFBIG, so the reason must come from the failed write
  // itself and not from a general message.
  EXPECT_TRUE(
      contains(r.err, "velora: cannot write the output '" + out + "/big.txt': File too large\n"))
      << r.err;
}

// Refusals of the whole command: nothing runs and nothing is written.
TEST(Corpus, RefusesOutputsThatWouldOverwriteAnInputOrTheTable) {
  TempFolder folder;
  fs::create_directories(folder.path() / "a");
  fs::create_directories(folder.path() / "b");
  const std::string table = folder.write("a/t.vlt", "'a' > 'b'\n");
  const std::string first = folder.write("a/x.txt", "a");
  const std::string second = folder.write("b/x.txt", "a");
  const std::string other = folder.write("b/y.txt", "a");
  const std::string tableNamed = folder.write("b/t.vlt", "a");
  // The link gives b/y.txt a second name, a/y.txt. The paths have nothing in common but the base
  // name, so the clash shows only when the files themselves are compared, not their spelling.
  fs::create_hard_link(other, folder.file("a/y.txt"));

  // The message is looked for as a part of the error output, so a case may give only its beginning
  // or a piece from its middle.
  struct Refusal {
    const char *what;
    std::string folderName;
    std::vector<std::string> inputs;
    std::string message;
  };
  // In the first case another input stands between the two called x.txt, so comparing neighbours
  // alone would miss the clash. In the last, the path ends in "..", which leaves no base name for
  // an output.
  const Refusal refusals[] = {
      {"two inputs of one name",
       folder.file("out"),
       {first, other, second},
       "velora: '" + first + "' and '" + second + "' would both be written to '" +
           folder.file("out") + "/x.txt'; run them into different folders\n"},
      {"the input's own folder, spelt another way",
       folder.file("b/../a"),
       {first},
       "velora: the output '" + folder.file("b/../a") +
           "/x.txt' is an input or the table; write the outputs to another folder\n"},
      {"an output that is a hard link to an input",
       folder.file("a"),
       {other},
       "velora: the output '" + folder.file("a") + "/y.txt' is an input or the table"},
      {"an output that is the table",
       folder.file("a"),
       {tableNamed},
       "velora: the output '" + folder.file("a") + "/t.vlt' is an input or the table"},
      {"a name that is no file",
       folder.file("out"),
       {folder.file("a/..")},
       "names no file to write under"},
  };
  for (const Refusal &c : refusals) {
    std::vector<std::string> arguments = {"-t", table, "-d", c.folderName};
    arguments.insert(arguments.end(), c.inputs.begin(), c.inputs.end());
    const ToolResult r = runTool(arguments);
    EXPECT_EQ(r.status, 2) << c.what << "\n" << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << c.what << "\n" << r.err;
    // All the files are checked after every case, whichever of them it puts at risk, since a
    // refusal must come before the first write.
    EXPECT_EQ(readFile(first), "a") << c.what;
    EXPECT_EQ(readFile(second), "a") << c.what;
    EXPECT_EQ(readFile(other), "a") << c.what;
    EXPECT_EQ(readFile(table), "'a' > 'b'\n") << c.what;
    // The first and last cases name this folder, so for them the check shows that the refusal also
    // comes before the output folder is created.
    EXPECT_FALSE(fs::exists(folder.file("out"))) << c.what << ": no folder is made";
  }
}

TEST(Corpus, UsageErrorsOfTheFolderOptions) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "'a' > 'b'\n");
  const std::string in = folder.write("in.txt", "a");
  const std::string out = folder.file("out");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Each row has one mistake in an otherwise usable command. The last gives an existing regular
  // file as the output folder, which is found only by looking at the file system, not at the
  // options.
  const Case cases[] = {
      {{"-t", table, "-d", out, "-o", "x", in}, "velora: -o and -d do not go together"},
      {{"-t", table, "-d", out, "--trace", in}, "velora: --trace and -d do not go together"},
      {{"-t", table, "-d", out}, "velora: -d needs at least one input file"},
      {{"-t", table, "-d", out, in, "-"}, "velora: standard input (-) has no name"},
      {{"-t", table, "-j", "2", in}, "velora: -j works with -d"},
      {{"-t", table, "-d", out, "-j", "0", in}, "velora: -j needs a whole number of threads"},
      {{"-t", table, "-d", out, "--jobs=many", in}, "velora: -j needs a whole number of threads"},
      {{"-t", table, "-d"}, "velora: no argument given for -d"},
      {{"-t", table, in, in}, "give an output folder with -d"},
      {{"-t", table, "-d", in, in}, "velora: cannot use the output folder"},
  };
  for (const Case &c : cases) {
    const ToolResult r = runTool(c.arguments);
    // The command line is put together again for the failure messages, as the rows have no
    // description of their own.
    std::string shown;
    for (const std::string &a : c.arguments)
      shown += a + " ";
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_TRUE(contains(r.err, c.message)) << shown << "\n" << r.err;
    // All rows share this folder, so one row that created it would make the later rows fail too;
    // the first failure is the one to look at.
    EXPECT_FALSE(fs::exists(out)) << shown;
  }
}

// Inputs of several sizes and contents on eight threads, each output
// checked against a run over its content alone; the word count table
// writes its counts at the end of each input, so a count that leaked from
// one input into another would show.
TEST(Corpus, ManyFilesOnSeveralThreads) {
  TempFolder folder;
  const std::string table = example("wordcount", "wordcount.vlt");
  std::vector<std::string> contents;
  // The line counts are 1, 201, 801, 1801 and 3201 for k from 0 to 4, and the run of x is line % 7
  // + k long, so the five texts differ in size and in words. The single line of k = 0 has no x at
  // all, only two spaces in a row.
  for (int k = 0; k < 5; ++k) {
    std::string text;
    for (int line = 0; line < 200 * k * k + 1; ++line)
      text += "word " + std::string(static_cast<size_t>(line % 7 + k), 'x') + " end\n";
    contents.push_back(text);
  }
  // Each text is run alone just once, before the large run, and its result serves all the files
  // that repeat it: five single runs instead of 48.
  std::vector<std::string> expected;
  for (size_t k = 0; k < contents.size(); ++k)
    expected.push_back(oneFileRun(folder, {"-t", table},
                                  folder.write("alone" + std::to_string(k) + ".txt", contents[k])));
  fs::create_directory(folder.path() / "corpus");
  std::vector<std::string> arguments = {"-t", table, "-d", folder.file("out"), "-j", "8"};
  // With six times as many files as threads, threads have to take one file after another, which is
  // where state left from an earlier input would show. File i holds text i % 5, so file 7 holds
  // text 2 and neighbours differ.
  constexpr int kFiles = 48;
  for (int i = 0; i < kFiles; ++i)
    arguments.push_back(folder.write("corpus/f" + std::to_string(i) + ".txt",
                                     contents[static_cast<size_t>(i) % contents.size()]));
  const ToolResult r = runTool(arguments);
  // If the run failed, the 48 comparisons would only repeat the news, so the test ends here.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (int i = 0; i < kFiles; ++i)
    EXPECT_EQ(folder.read("out/f" + std::to_string(i) + ".txt"),
              expected[static_cast<size_t>(i) % contents.size()])
        << i;
}

TEST(Corpus, ProgressLineCountsFilesOnATerminalOnly) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "'a' > 'b'\n");
  std::vector<std::string> arguments = {"-t", table, "-d", folder.file("out")};
  for (int i = 0; i < 3; ++i)
    arguments.push_back(folder.write("f" + std::to_string(i) + ".txt", std::string(1000, 'a')));
  ToolRun run;
  run.arguments = arguments;
  // The same command is run twice, and only this setting differs: first standard error is a
  // terminal, then it is not.
  run.terminalStderr = true;
  const ToolResult shown = runTool(run);
  EXPECT_EQ(shown.status, 0) << shown.err;
  // The three inputs come to 3000 bytes, about 0.003 MB, which is shown as 0.0. The speed depends
  // on the machine, so only its unit is checked.
  EXPECT_TRUE(contains(shown.err, "3 of 3 files, 0.0 of 0.0 MB, ")) << shown.err;
  EXPECT_TRUE(contains(shown.err, " MB/s")) << shown.err;

  const ToolResult piped = runTool(arguments);
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "");
}

// Whether the tests run under CI, where a test's missing tool is a fault
// of the set-up (the environment's CI set, and not "false" or "0").
bool runsUnderCi() {
  const char *ci = std::getenv("CI");
  // The null check has to come first, since getenv returns null for an unset variable. A CI that
  // is set but empty counts as unset.
  return ci && *ci && std::string(ci) != "false" && std::string(ci) != "0";
}

// The README's GNU parallel command lines for one machine: the lines of its
// code block up to the one that spreads the work over several machines.
std::string readmeParallelLines() {
  const std::string readme = readFile(VELORA_README);
  // The heading is searched for word for word, so changing it in the README means changing it
  // here. When it is not found the result is empty, and the test fails where it looks for the
  // parallel command.
  const size_t section = readme.find("### Where one machine is not enough");
  if (section == std::string::npos)
    return "";
  std::istringstream lines(readme.substr(section));
  std::string script;
  for (std::string line; std::getline(lines, line);) {
    // Starting rfind at position 0 tests only for a prefix, so a line counts as code when it
    // begins with four spaces. Nothing ends the search at the close of a block: indented lines are
    // gathered until --sshlogin or the end of the README.
    if (line.rfind("    ", 0) != 0)
      continue;
    if (line.find("--sshlogin") != std::string::npos)
      break;
    script += line.substr(4) + "\n";
  }
  return script;
}

TEST(Corpus, TheReadmesGnuParallelLineRunsVeloraAsAFilter) {
  // The shell's command -v gives a status other than 0 when the program is not found. Under CI
  // that fails the test; elsewhere the test is skipped.
  if (std::system("command -v parallel >/dev/null 2>&1") != 0) {
    if (runsUnderCi())
      FAIL() << "GNU parallel is not on the PATH, and CI runs every test: scripts/setup "
                "installs it with the Debian package parallel";
    GTEST_SKIP() << "GNU parallel is not installed (scripts/setup installs it)";
  }
  const std::string lines = readmeParallelLines();
  ASSERT_NE(lines.find("parallel '"), std::string::npos) << lines;
  TempFolder folder;
  const std::string table = example("greek-latin", "greek-latin.vlt");
  // The README's lines run as they stand, so the files must have the names those lines use:
  // changing the table or folder names in the README means changing them here.
  folder.write("table.vlt", readFile(table));
  fs::create_directory(folder.path() / "corpus");
  // The inputs are a real text, an empty file, and a short one of two-byte UTF-8 letters with CR
  // LF line ends, so a filter that altered line ends or skipped empty input would show.
  const std::vector<std::string> contents = {readFile(example("greek-latin", "input.txt")), "",
                                             "\xce\xb1\xce\xb2\r\n\xce\xb3\r\n"};
  // The names hold a space, as in "in 0.txt", so a command line that does not quote its file names
  // breaks here.
  for (size_t i = 0; i < contents.size(); ++i)
    folder.write("corpus/in " + std::to_string(i) + ".txt", contents[i]);
  // The tool is found on the PATH, as an installed one would be; parallel
  // keeps its own files under HOME.
  folder.write("run.sh", "cd '" + folder.path().string() + "'\nexport HOME=$PWD PATH='" +
                             fs::path(VELORA_TOOL).parent_path().string() + "':$PATH\n" + lines);
  // Without set -e, bash returns the status of the last command alone, so earlier lines that fail
  // show only through the outputs compared below.
  ASSERT_EQ(std::system(("bash '" + folder.file("run.sh") + "'").c_str()), 0) << lines;
  for (size_t i = 0; i < contents.size(); ++i) {
    const std::string name = "in " + std::to_string(i) + ".txt";
    EXPECT_EQ(folder.read("out/" + name),
              oneFileRun(folder, {"-t", table}, folder.file("corpus/" + name)))
        << name;
  }
}

} // namespace
} // namespace cli_test
