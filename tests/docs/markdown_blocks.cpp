// Fenced code blocks of a Markdown document.
#include "markdown_blocks.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace docs_test {
namespace {

// Counts from the first character, so an indented fence gives 0 and is read as ordinary text.
size_t leadingBackticks(const std::string &line) {
  size_t count = 0;
  while (count < line.size() && line[count] == '`')
    ++count;
  return count;
}

std::vector<std::string> wordsOf(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

// A longer run closes too, but words after the backticks keep the block open: for a fence of 3,
// "````" closes and "```vlt" is content. Trailing blanks are ignored.
bool closesFence(const std::string &line, size_t fenceLength) {
  const size_t ticks = leadingBackticks(line);
  return ticks >= fenceLength && line.find_first_not_of(" \t", ticks) == std::string::npos;
}

} // namespace

std::vector<FencedBlock> readFencedBlocks(const std::string &markdown) {
  std::vector<FencedBlock> blocks;
  std::istringstream in(markdown);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    const size_t fence = leadingBackticks(line);
    if (fence < 3)
      continue;
    FencedBlock block;
    block.line = lineNumber;
    block.info = wordsOf(line.substr(fence));
    // Reads on from the same stream and line count, so shorter fences inside a block stay content
    // and later blocks keep their true line. Without a closing fence the block runs to the end of
    // the document and is still returned.
    while (std::getline(in, line)) {
      ++lineNumber;
      if (closesFence(line, fence))
        break;
      block.content += line + "\n";
    }
    blocks.push_back(std::move(block));
  }
  return blocks;
}

std::vector<FencedBlock> blocksOfKind(const std::vector<FencedBlock> &blocks,
                                      const std::string &kind) {
  std::vector<FencedBlock> found;
  std::copy_if(blocks.begin(), blocks.end(), std::back_inserter(found),
               [&](const FencedBlock &b) { return !b.info.empty() && b.info[0] == kind; });
  return found;
}

bool hasInfoWord(const FencedBlock &block, const std::string &word) {
  // The search skips the kind word; the check for an empty list keeps the start from passing
  // end().
  return std::find(block.info.begin() + (block.info.empty() ? 0 : 1), block.info.end(), word) !=
         block.info.end();
}

std::string tableOfBlock(const FencedBlock &block, std::string *badPair) {
  if (!hasInfoWord(block, "hex"))
    return block.content;
  std::istringstream in(block.content);
  std::string bytes;
  for (std::string pair; in >> pair;) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(pair.data(), pair.data() + pair.size(), value, 16);
    // The whole word must be consumed: "4G" stops at G and "1FF" exceeds a byte, so both are
    // rejected, while a single digit such as "A" gives 10.
    if (error == std::errc() && end == pair.data() + pair.size() && value <= 0xFF)
      bytes += static_cast<char>(value);
    else if (badPair && badPair->empty())
      *badPair = pair;
  }
  return bytes;
}

// A file that cannot be opened gives an empty string, which the tests check for.
std::string readTextFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

} // namespace docs_test
