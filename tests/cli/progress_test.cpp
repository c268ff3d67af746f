// The progress line appears only for a large file and a terminal.
#include <gtest/gtest.h>

#include "tool_process.h"

namespace cli_test {
namespace {

// The unnamed namespace keeps this apart from the same helper in run_test.cpp.
bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

TEST(Progress, ShownForALargeFileWhenStandardErrorIsATerminal) {
  TempFolder folder;
  const std::string table = folder.write("t.vlt", "'a' > 'b'\n");
  std::string line(63, 'x');
  line += '\n';
  std::string content;
  // Each line is 64 bytes, so the loop stops one line past 17 MiB, at 17825856 bytes.
  while (content.size() <= 17u * 1024 * 1024)
    content += line;
  const std::string large = folder.write("large.txt", content);
  const std::string small = folder.write("small.txt", line);

  // With "-" the changed text comes back in r.out, so r.err still holds nothing but the progress
  // line.
  for (const std::string &output : {folder.file("out.txt"), std::string("-")}) {
    ToolRun run;
    run.arguments = {"-t", table, "-o", output, large};
    // The setting stays in run for the small file below, so the silence there comes from the size
    // and not from a missing terminal.
    run.terminalStderr = true;
    const ToolResult r = runTool(run);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "100% complete, ")) << r.err;
    EXPECT_TRUE(contains(r.err, " MB/s")) << r.err;

    run.arguments = {"-t", table, "-o", output, small};
    EXPECT_EQ(runTool(run).err, "") << "a small file shows no progress";
  }

  // Standard error that is no terminal gets no progress line.
  const ToolResult piped = runTool({"-t", table, "-o", folder.file("out.txt"), large});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "");
}

} // namespace
} // namespace cli_test
