// The C interface guide and manual page against the engine: every
// exported call is described, and the guide's host program, built from the
// guide's own text, does what the guide says it does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "markdown_blocks.h"
#include "table/report.h"
#include "tool_process.h"

namespace docs_test {
namespace {

// The names of the functions velora.h exports.
std::set<std::string> exportedCalls() {
  const std::string header = readTextFile(VELORA_HEADER);
  const std::regex declaration(R"(VEL_API\s+\w+\s+(Vel\w+)\s*\()");
  std::set<std::string> names;
  for (auto m = std::sregex_iterator(header.begin(), header.end(), declaration);
       m != std::sregex_iterator(); ++m)
    names.insert((*m)[1]);
  return names;
}

TEST(ApiGuide, DescribesEveryExportedCallInTheGuideAndTheManualPage) {
  const std::set<std::string> calls = exportedCalls();
  ASSERT_GE(calls.size(), 22u);
  const std::string guide = readTextFile(VELORA_DOCS "/api.md");
  const std::string manual = readTextFile(VELORA_DOCS "/velora.3");
  for (const std::string &call : calls) {
    EXPECT_NE(guide.find("\n### " + call + "\n"), std::string::npos)
        << "docs/api.md has no section for " << call;
    // The manual page declares each call in its synopsis.
    const bool declared = manual.find("\n.BI \"int32_t " + call + "(") != std::string::npos ||
                          manual.find("\n.BI \"void " + call + "(") != std::string::npos;
    EXPECT_TRUE(declared) << "docs/velora.3 has no synopsis entry for " << call;
  }
}

// A catalogue text as the guide's table shows it: line feeds as \n and
// bars escaped.
std::string shownText(const char *text) {
  std::string shown;
  for (const char *p = text; *p; ++p) {
    if (*p == '\n')
      shown += "\\n";
    else if (*p == '|')
      shown += "\\|";
    else
      shown += *p;
  }
  return shown;
}

const char *kindName(vel::MessageKind kind) {
  switch (kind) {
  case vel::MessageKind::TwoTexts:
    return "two texts";
  case vel::MessageKind::TextCharText:
    return "text, character, text";
  case vel::MessageKind::Text:
    return "text";
  case vel::MessageKind::Number:
    return "number";
  case vel::MessageKind::None:
    break;
  }
  return "none";
}

// The list of message numbers is the engine's catalogue, entry by entry:
// the number, the kind of argument a host's error callback gets with it,
// its class and its text.
TEST(ApiGuide, ListsEveryMessageAsTheEngineHasIt) {
  const std::string guide = readTextFile(VELORA_DOCS "/api.md");
  const std::regex row(R"(\n\| (\d+) \| ([a-z, ]+) \| (error|notice) \| `(.*)` \|)");
  std::map<int, std::string> rows;
  for (auto m = std::sregex_iterator(guide.begin(), guide.end(), row); m != std::sregex_iterator();
       ++m)
    rows[std::stoi((*m)[1])] =
        std::string((*m)[2]) + " | " + std::string((*m)[3]) + " | " + std::string((*m)[4]);
  EXPECT_EQ(rows.size(), static_cast<size_t>(vel::kMessageCount));
  for (int number = 0; number < vel::kMessageCount; ++number) {
    const vel::MessageEntry &entry = vel::messageEntry(number);
    const std::string expected =
        std::string(kindName(entry.kind)) + " | " +
        (entry.messageClass == vel::MessageClass::Error ? "error" : "notice") + " | " +
        shownText(entry.text);
    EXPECT_EQ(rows[number], expected) << "message " << number << " in docs/api.md";
  }
}

// Runs the host program in `folder` with standard input from `input`;
// gives its standard output and standard error.
struct HostRun {
  int status = -1;
  std::string out;
  std::string err;
};

HostRun runHostProgram(const std::filesystem::path &folder, const std::string &input) {
  std::ofstream(folder / "input.txt", std::ios::binary) << input;
  const std::string command = "cd '" + folder.string() +
                              "' && '" VELORA_HOST_PROGRAM
                              "' swap.vlt < input.txt > out.txt 2> err.txt";
  HostRun run;
  run.status = std::system(command.c_str());
  run.out = readTextFile((folder / "out.txt").string());
  run.err = readTextFile((folder / "err.txt").string());
  return run;
}

class HostProgram : public ::testing::Test {
protected:
  void SetUp() override { blocks_ = readFencedBlocks(readTextFile(VELORA_DOCS "/api.md")); }

  // The content of the one block whose info words are `kind` `name`.
  std::string block(const std::string &kind, const std::string &name) const {
    std::string found;
    int count = 0;
    for (const FencedBlock &b : blocks_)
      if (b.info.size() == 2 && b.info[0] == kind && b.info[1] == name) {
        found = b.content;
        ++count;
      }
    EXPECT_EQ(count, 1) << "docs/api.md should have one `" << kind << " " << name << "` block";
    return found;
  }

  HostRun run(const std::string &example, const std::string &input) {
    folder_.write("swap.vlt", block("vlt", example));
    return runHostProgram(folder_.path(), input);
  }

  cli_test::TempFolder folder_;
  std::vector<FencedBlock> blocks_;
};

TEST_F(HostProgram, TurnsTheInputShownIntoTheOutputShown) {
  const HostRun r = run("host-program", block("input", "host-program"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, block("output", "host-program"));
  EXPECT_EQ(r.err, block("messages", "host-program"));
}

TEST_F(HostProgram, RefusesATableWithErrorsAsShown) {
  const HostRun r = run("host-program-error", "");
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, block("messages", "host-program-error"));
}

} // namespace
} // namespace docs_test
