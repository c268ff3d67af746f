// The example tables: each turns its input into its expected output.
#include <gtest/gtest.h>

#include "tool_process.h"

namespace cli_test {
namespace {

// The folder sits below VELORA_EXAMPLES and must hold the table, an input.txt and an expected.txt;
// a new row needs all three.
struct Example {
  const char *folder;
  const char *table;
  std::vector<std::string> extraArguments;
};

TEST(Examples, EachTurnsItsInputIntoItsExpectedOutput) {
  const Example examples[] = {
      {"greek-latin", "greek-latin.vlt", {}},
      {"typography", "typography.vlt", {}},
      {"wordcount", "wordcount.vlt", {}},
      {"mask-names", "mask-names.vlt", {"-u"}},
  };
  for (const Example &e : examples) {
    const std::string folder = std::string(VELORA_EXAMPLES) + "/" + e.folder + "/";
    std::vector<std::string> arguments = {"-t", folder + e.table, folder + "input.txt"};
    // The extra arguments follow the input file, so mask-names runs as "-t mask-names.vlt
    // input.txt -u".
    arguments.insert(arguments.end(), e.extraArguments.begin(), e.extraArguments.end());
    const ToolResult r = runTool(arguments);
    EXPECT_EQ(r.status, 0) << e.folder << "\n" << r.err;
    // A warning fails the example even when the status is 0.
    EXPECT_EQ(r.err, "") << e.folder;
    EXPECT_EQ(r.out, readFile(folder + "expected.txt")) << e.folder;
  }
}

} // namespace
} // namespace cli_test
