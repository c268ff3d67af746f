// Lines of 100,000 characters, in the input and in a table. An input line
// is only text to the engine (the window holds a few hundred cells at a
// time); a table line is cut at 500 characters with a compile error and
// its rest skipped, every error on its true line and with a column inside
// the line buffer.
#include <gtest/gtest.h>

#include "hostile_run.h"
#include "test_support.h"

namespace vel::test {
namespace {

constexpr size_t kLong = 100000;

std::string repeated(const std::string &piece, size_t times) {
  std::string all;
  for (size_t i = 0; i < times; ++i)
    all += piece;
  return all;
}

// Compares long texts without printing them whole.
::testing::AssertionResult sameText(const std::string &actual, const std::string &expected) {
  if (actual == expected)
    return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
    ++at;
  return ::testing::AssertionFailure()
         << actual.size() << " bytes where " << expected.size() << " were expected; first "
         << "difference at byte " << at;
}

TEST(LongInputLines, PassThroughEveryWay) {
  struct Case {
    const char *name;
    const char *table;
    std::string input;
    std::string output;
  } const cases[] = {
      {"plain letters", "'a' > 'b'\n", std::string(kLong, 'a'), std::string(kLong, 'b')},
      {"context on both sides",
       "begin > store(v) 'abx' endstore\n'a' fol(v) > 'x'\nprec(v) 'b' > 'y'\n",
       repeated("ab", kLong / 2), repeated("xy", kLong / 2)},
      {"UTF-8 characters", "begin > utf8 store(v) 'é' endstore\nany(v) > 'e'\n",
       repeated("é", kLong / 2), std::string(kLong / 2, 'e')},
      {"one line end at the very end", "nl > '|'\n", std::string(kLong, 'q') + "\n",
       std::string(kLong, 'q') + "|"},
  };
  for (const auto &c : cases) {
    HostileTable table(c.table);
    ASSERT_NE(table.handle(), nullptr) << c.name;
    EXPECT_TRUE(sameText(runAllWays(table, c.input, 1000, 999), c.output)) << c.name;
    EXPECT_TRUE(reported().empty()) << c.name;
  }
}

// A store filled from a long line, then matched with cont and written out.
TEST(LongInputLines, StoreALongLineAndMatchIt) {
  HostileTable table("'<' > store(t)\n'>' > endstore out(t) out(t)\n");
  ASSERT_NE(table.handle(), nullptr);
  const std::string line(kLong, 'z');
  EXPECT_TRUE(sameText(runAllWays(table, "<" + line + ">", 4096), line + line));
}

TEST(LongTableLines, AreCutWithAnErrorOnTheirLine) {
  struct Case {
    const char *name;
    std::string table;
  } const cases[] = {
      {"a quoted string", "'" + std::string(kLong, 'a') + "' > 'b'\n'x' > 'y'\n"},
      {"a comment", "c " + std::string(kLong, 'x') + "\n'x' > 'y'\n"},
      {"a replacement", "'a' > " + std::string(kLong, '7') + "\n"},
      {"no line end at all", std::string(kLong, '>')},
  };
  for (const auto &c : cases) {
    HostileTable table(c.table);
    EXPECT_EQ(table.loadResult(), -2) << c.name;
    EXPECT_EQ(table.handle(), nullptr) << c.name;
    ASSERT_FALSE(table.compileErrors().empty()) << c.name;
    const CompileErrorSeen &first = table.compileErrors().front();
    EXPECT_EQ(first.text, "Line too long, end cut off") << c.name;
    EXPECT_EQ(first.line, 1) << c.name;
    for (const CompileErrorSeen &e : table.compileErrors()) {
      EXPECT_EQ(e.line, 1) << c.name;
      EXPECT_GE(e.column, 0) << c.name;
      EXPECT_LE(e.column, 500) << c.name;
    }
  }
}

// Without the compile-error callback each error is a message box showing
// the cut line and a caret, however long the text becomes.
TEST(LongTableLines, ShowTheCutLineInTheMessageBox) {
  MessageBoxRecorder boxes;
  TableHandle handle = nullptr;
  const std::string text = "'" + std::string(kLong, 'a') + "' > 'b'\n";
  EXPECT_EQ(VelLoadTableFromBuffer(text.c_str(), &handle), -2);
  EXPECT_EQ(handle, nullptr);
  ASSERT_GE(boxes.boxes().size(), 2u);
  const MessageBox &first = boxes.boxes().front();
  EXPECT_EQ(first.caption, "VEL - Velora");
  EXPECT_EQ(first.text.substr(0, 501), "'" + std::string(499, 'a') + "\n");
  EXPECT_NE(first.text.find("?VEL-F-Line too long, end cut off\n"), std::string::npos);
  EXPECT_EQ(boxes.boxes().back().text,
            "VelLoadTable encountered VEL error.  Fix problem and rerun!\n");
}

} // namespace
} // namespace vel::test
