// Writes the seed corpus of the lint's fuzz target: every table the project
// shows its users, taken from where they stand, so that the seeds follow
// the guides and examples as they change. A Markdown file gives each of
// its `vlt` blocks (a `vlt hex` block as the bytes it spells); any other
// file is a table as a whole.
//   lint_fuzz_seeds OUTPUT_FOLDER FILE...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "markdown_blocks.h"

namespace fs = std::filesystem;

namespace {

bool writeSeed(const fs::path &folder, const std::string &name, const std::string &table) {
  std::ofstream out(folder / name, std::ios::binary);
  out << table;
  return static_cast<bool>(out);
}

// The seeds of one file; false when it cannot be read or a seed written.
bool writeSeedsOf(const fs::path &folder, const fs::path &file) {
  const std::string text = docs_test::readTextFile(file.string());
  if (text.empty())
    return false;
  const std::string stem = file.stem().string();
  if (file.extension() != ".md")
    return writeSeed(folder, stem + ".vlt", text);
  for (const docs_test::FencedBlock &block :
       docs_test::blocksOfKind(docs_test::readFencedBlocks(text), "vlt"))
    if (!writeSeed(folder, stem + "-" + std::to_string(block.line) + ".vlt",
                   docs_test::tableOfBlock(block)))
      return false;
  return true;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: lint_fuzz_seeds OUTPUT_FOLDER FILE...\n");
    return 2;
  }
  const fs::path folder = argv[1];
  std::error_code error;
  fs::create_directories(folder, error);
  for (int i = 2; i < argc; ++i) {
    if (!writeSeedsOf(folder, argv[i])) {
      std::fprintf(stderr, "lint_fuzz_seeds: no seeds from %s\n", argv[i]);
      return 1;
    }
  }
  return 0;
}
