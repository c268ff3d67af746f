// Links inside the guides lead somewhere: every `](#anchor)` names a
// heading of the same guide, and every relative link names a file of the
// repository.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "markdown_blocks.h"

namespace docs_test {
namespace {

// The anchor a Markdown renderer gives a heading: lower case, punctuation
// dropped, blanks as hyphens.
std::string anchorOf(const std::string &heading) {
  std::string anchor;
  for (const unsigned char c : heading) {
    if (std::isalnum(c) || c == '-' || c == '_' || c >= 0x80)
      anchor += static_cast<char>(std::tolower(c));
    else if (c == ' ')
      anchor += '-';
  }
  return anchor;
}

// The anchors of the headings outside code blocks; a repeated heading gets
// -1, -2 and so on appended.
std::set<std::string> anchorsOf(const std::string &markdown) {
  std::set<std::string> anchors;
  std::map<std::string, int> seen;
  std::istringstream lines(markdown);
  bool inCode = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("```", 0) == 0)
      inCode = !inCode;
    if (inCode || line.empty() || line[0] != '#')
      continue;
    const std::string anchor = anchorOf(line.substr(line.find_first_not_of("# ")));
    const int repeats = seen[anchor]++;
    anchors.insert(repeats == 0 ? anchor : anchor + "-" + std::to_string(repeats));
  }
  return anchors;
}

TEST(GuideLinks, LeadToHeadingsAndFilesThatExist) {
  for (const char *name : {"language.md", "api.md", "engine.md"}) {
    const std::string guide = readTextFile(std::string(VELORA_DOCS) + "/" + name);
    ASSERT_FALSE(guide.empty()) << name;
    const std::set<std::string> anchors = anchorsOf(guide);
    const std::regex link(R"(\]\(([^)#]*)(#[^)]*)?\))");
    for (auto m = std::sregex_iterator(guide.begin(), guide.end(), link);
         m != std::sregex_iterator(); ++m) {
      const std::string file = (*m)[1];
      const std::string anchor = (*m)[2];
      if (file.find("://") != std::string::npos)
        continue;
      if (!file.empty()) {
        EXPECT_TRUE(std::filesystem::exists(std::string(VELORA_DOCS) + "/" + file))
            << name << " links to the missing file " << file;
      } else if (!anchor.empty()) {
        EXPECT_TRUE(anchors.count(anchor.substr(1)))
            << name << " links to the missing heading " << anchor;
      }
    }
  }
}

} // namespace
} // namespace docs_test
