// NUL bytes in inputs and tables. In text mode the input reader drops them,
// in binary mode they are bytes like any other; a table file drops them
// while reading lines, a byte-form table file keeps them as the character
// word 0, and a table in memory ends at its first NUL.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "hostile_run.h"
#include "test_support.h"

namespace vel::test {
namespace {

std::string bytes(const char *text, size_t length) { return std::string(text, length); }

TEST(NulBytes, InTheInput) {
  struct Case {
    const char *name;
    const char *table;
    std::string input;
    std::string output;
  } const cases[] = {
      {"text mode drops them", "'b' > 'B'\n", bytes("a\0b\0\0c\0", 7), "aBc"},
      {"text mode never matches them", "0 > 'Z'\n", bytes("a\0b", 3), "ab"},
      {"binary mode keeps them", "begin > binary\n'b' > 'B'\n", bytes("a\0b\0", 4),
       bytes("a\0B\0", 4)},
      {"binary mode matches them", "begin > binary\n0 > 'Z'\n", bytes("\0a\0", 3), "ZaZ"},
      {"binary mode stores them", "begin > binary\n'<' > store(s)\n'>' > endstore out(s) out(s)\n",
       bytes("<\0x\0>", 5), bytes("\0x\0\0x\0", 6)},
      {"only NUL bytes in text mode", "'a' > 'b'\n", std::string(3000, '\0'), ""},
  };
  for (const auto &c : cases) {
    HostileTable table(c.table);
    ASSERT_NE(table.handle(), nullptr) << c.name;
    EXPECT_EQ(runAllWays(table, c.input, 2), c.output) << c.name;
  }
}

// The query calls give a store holding a NUL up to that byte.
TEST(NulBytes, InAStoreAsQueried) {
  HostileTable table("begin > binary\n'<' > store(s)\n'>' > endstore\n");
  ASSERT_NE(table.handle(), nullptr);
  ASSERT_TRUE(runWay(table, bytes("<ab\0cd>", 7), Way::Pull).succeeded);
  char buffer[16];
  EXPECT_EQ(VelQueryStore(table, "s", buffer, sizeof buffer), 2);
  EXPECT_STREQ(buffer, "ab");
}

class TableFile {
public:
  explicit TableFile(const std::string &content) {
    char name[] = "/tmp/velora-table-XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    close(fd);
    path_ = name;
    std::ofstream(path_, std::ios::binary) << content;
  }
  ~TableFile() { std::remove(path_.c_str()); }
  const char *path() const { return path_.c_str(); }

private:
  std::string path_;
};

TEST(NulBytes, InATableFileAreDropped) {
  MessageBoxRecorder boxes;
  TableFile file(bytes("'a'\0 > 'b'\n'\0c' > \0'd'\n\0", 23));
  TableHandle handle = nullptr;
  ASSERT_EQ(VelLoadTable(file.path(), &handle), 0) << boxes.allText();
  VelSetErrorCallBack(handle, nullptr);
  EXPECT_EQ(runWay(handle, "xac", Way::OneShot).output, "xbd");
  VelUnloadTable(handle);
}

TEST(NulBytes, InAByteFormTableFileAreCharacterWords) {
  MessageBoxRecorder boxes;
  // change mark, 'a', wedge mark, the character word 0, change mark
  TableFile file(bytes("\xFE"
                       "a\xFD\0\xFE",
                       5));
  TableHandle handle = nullptr;
  ASSERT_EQ(VelLoadTable(file.path(), &handle), 0) << boxes.allText();
  EXPECT_EQ(runWay(handle, "xa", Way::OneShot).output, bytes("x\0", 2));
  VelUnloadTable(handle);
}

TEST(NulBytes, EndATableInMemory) {
  const std::string text = bytes("'a' > 'b'\n\0'(((' > store(", 26);
  HostileTable table(text);
  ASSERT_EQ(table.loadResult(), 0);
  EXPECT_TRUE(table.compileErrors().empty());
  EXPECT_EQ(runAllWays(table, "abc"), "bbc");
}

} // namespace
} // namespace vel::test
