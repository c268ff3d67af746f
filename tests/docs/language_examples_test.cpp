// Every table example of the language guide gives the output the guide
// shows. An example is a `vlt` block (the table) followed by runs: an
// `input` block (its further info words are options for the velora tool)
// and an `output` block, optionally a `messages` block with what the tool
// writes on standard error. A `messages` block right after the table shows
// what `velora --check` says about it. A table block marked `vlt hex` holds
// a byte-form table written as hexadecimal bytes.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "lint.h"
#include "markdown_blocks.h"
#include "tool_process.h"

namespace docs_test {
namespace {

struct ExampleRun {
  int line = 0;
  bool checkOnly = false;
  std::vector<std::string> toolOptions;
  std::string input;
  std::optional<std::string> output;
  std::string messages;
};

struct Example {
  FencedBlock table;
  std::vector<ExampleRun> runs;
};

std::string where(int line) { return "docs/language.md:" + std::to_string(line); }

// Groups the blocks of the guide into examples; a block out of place is a
// fault of the guide and is reported as one.
std::vector<Example> examplesOf(const std::vector<FencedBlock> &blocks) {
  std::vector<Example> examples;
  for (const FencedBlock &block : blocks) {
    const std::string kind = block.info.empty() ? "" : block.info[0];
    if (kind == "vlt") {
      examples.push_back({block, {}});
      continue;
    }
    if (kind != "input" && kind != "output" && kind != "messages")
      continue;
    if (examples.empty()) {
      ADD_FAILURE() << where(block.line) << ": a " << kind << " block before any table";
      continue;
    }
    std::vector<ExampleRun> &runs = examples.back().runs;
    if (kind == "input") {
      ExampleRun run;
      run.line = block.line;
      run.toolOptions.assign(block.info.begin() + 1, block.info.end());
      run.input = block.content;
      runs.push_back(run);
    } else if (kind == "output") {
      if (runs.empty() || runs.back().output || runs.back().checkOnly)
        ADD_FAILURE() << where(block.line) << ": an output block without its input block";
      else
        runs.back().output = block.content;
    } else if (runs.empty()) {
      ExampleRun run;
      run.line = block.line;
      run.checkOnly = true;
      run.messages = block.content;
      runs.push_back(run);
    } else if (!runs.back().checkOnly && runs.back().output && runs.back().messages.empty()) {
      runs.back().messages = block.content;
    } else {
      ADD_FAILURE() << where(block.line) << ": a messages block out of place";
    }
  }
  return examples;
}

// The table of a `vlt` block; a hexadecimal pair that is not a byte fails.
std::string tableFile(const FencedBlock &block) {
  std::string badPair;
  std::string table = tableOfBlock(block, &badPair);
  if (!badPair.empty())
    ADD_FAILURE() << where(block.line) << ": '" << badPair << "' is not a hexadecimal byte";
  return table;
}

std::vector<Example> guideExamples() {
  const std::string guide = readTextFile(VELORA_DOCS "/language.md");
  EXPECT_FALSE(guide.empty()) << "docs/language.md is missing";
  return examplesOf(readFencedBlocks(guide));
}

cli_test::ToolResult runExample(const cli_test::TempFolder &folder, const ExampleRun &run) {
  cli_test::ToolRun tool;
  tool.folder = folder.path().string();
  if (run.checkOnly) {
    tool.arguments = {"--check", "-t", "table.vlt"};
  } else {
    tool.arguments = {"-t", "table.vlt"};
    tool.arguments.insert(tool.arguments.end(), run.toolOptions.begin(), run.toolOptions.end());
    tool.input = run.input;
  }
  return cli_test::runTool(tool);
}

// Runs every run of the examples that `wanted` selects.
void runExamples(bool (*wanted)(const ExampleRun &)) {
  int ran = 0;
  for (const Example &example : guideExamples()) {
    EXPECT_FALSE(example.runs.empty())
        << where(example.table.line) << ": a table example that shows no result";
    cli_test::TempFolder folder;
    folder.write("table.vlt", tableFile(example.table));
    for (const ExampleRun &run : example.runs) {
      if (!wanted(run))
        continue;
      ++ran;
      const cli_test::ToolResult result = runExample(folder, run);
      if (!run.checkOnly && !run.output)
        ADD_FAILURE() << where(run.line) << ": an input block without its output block";
      if (!run.checkOnly) {
        EXPECT_EQ(result.out, run.output.value_or(""))
            << where(run.line) << ": the table of " << where(example.table.line);
      }
      EXPECT_EQ(result.err, run.messages)
          << where(run.line) << ": messages of the table of " << where(example.table.line);
    }
  }
  EXPECT_GT(ran, 0) << "no example found";
}

TEST(LanguageGuide, CompileMessagesAreThoseShown) {
  runExamples([](const ExampleRun &run) { return run.checkOnly; });
}

TEST(LanguageGuide, TablesTurnEachInputIntoTheOutputShown) {
  runExamples([](const ExampleRun &run) { return !run.checkOnly; });
}

// The guide's tables are free of the traps --check warns of, except those
// that show one on purpose: their --check messages show the warnings.
TEST(LanguageGuide, TablesWithoutCheckMessagesHaveNoWarnings) {
  int checked = 0;
  for (const Example &example : guideExamples()) {
    const bool showsCheck = !example.runs.empty() && example.runs.front().checkOnly;
    if (showsCheck)
      continue;
    ++checked;
    for (const lint::Warning &warning : lint::lintTable(tableFile(example.table)))
      ADD_FAILURE() << where(example.table.line) << ": line " << warning.line << ":"
                    << warning.column << ": " << warning.text;
  }
  EXPECT_GT(checked, 0);
}

} // namespace
} // namespace docs_test
