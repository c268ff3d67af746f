// Reads the fenced code blocks of a Markdown document, so that tests can
// run the examples a guide shows. Entry point: readFencedBlocks().
#pragma once

#include <string>
#include <vector>

namespace docs_test {

struct FencedBlock {
  std::vector<std::string> info; // the words after the opening fence
  std::string content;           // every line of the block, each ending in a line feed
  int line = 0;                  // line of the opening fence, counted from 1
};

// The fenced blocks of `markdown` in document order. A fence is a line of
// three or more backticks at the start of a line; the block ends at a line
// of at least as many backticks and nothing else.
std::vector<FencedBlock> readFencedBlocks(const std::string &markdown);

// The blocks whose first info word is `kind`.
std::vector<FencedBlock> blocksOfKind(const std::vector<FencedBlock> &blocks,
                                      const std::string &kind);

// Whether the block's info words include `word` after the first.
bool hasInfoWord(const FencedBlock &block, const std::string &word);

// The table a `vlt` block holds: its text, or for a block marked `hex` the
// bytes written as hexadecimal pairs between blanks. A pair that is not a
// byte is left out and, when `badPair` is given, the first such is kept
// there.
std::string tableOfBlock(const FencedBlock &block, std::string *badPair = nullptr);

std::string readTextFile(const std::string &path);

} // namespace docs_test
