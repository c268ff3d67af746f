// Engine file streams: push-back, text mode, line-end style, names.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "base/file_stream.h"

namespace fs = std::filesystem;

namespace vel {
namespace {

class FileStreamTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("velora_fs_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string &name) const { return (dir_ / name).string(); }
  // Writes in binary mode so that the carriage returns and line feeds in `bytes` reach the disk
  // exactly as given.
  void writeFile(const std::string &name, const std::string &bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string readFile(const std::string &name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Reads until readByte() gives a negative value. The result is kept in an int, so a byte of 0xFF
  // (255) is not mistaken for the end.
  static std::string readAll(FileStream &stream) {
    std::string bytes;
    for (int b; (b = stream.readByte()) >= 0;)
      bytes += static_cast<char>(b);
    return bytes;
  }

  fs::path dir_;
};

TEST_F(FileStreamTest, TextModeDropsCarriageReturnsAndBinaryKeepsThem) {
  // Text mode drops each carriage return, not just those before a line feed: the lone one between
  // b and c goes too, which joins them to "bc".
  writeFile("in.txt", "a\r\nb\rc\n");
  auto text = FileStream::open(path("in.txt").c_str(), "r");
  ASSERT_TRUE(text);
  EXPECT_EQ(readAll(*text), "a\nbc\n");
  EXPECT_TRUE(text->atEnd());
  auto binary = FileStream::open(path("in.txt").c_str(), "rb");
  EXPECT_EQ(readAll(*binary), "a\r\nb\rc\n");
}

TEST_F(FileStreamTest, ReadsAcrossManyDataAreas) {
  std::string big;
  // The alphabet repeats every 26 bytes, so a block that is skipped or read twice shifts the
  // letters unless its length is a multiple of 26.
  for (int i = 0; i < 10000; ++i)
    big += static_cast<char>('a' + i % 26);
  writeFile("big", big);
  auto stream = FileStream::open(path("big").c_str(), "rb");
  EXPECT_EQ(readAll(*stream), big);
}

TEST_F(FileStreamTest, PushBackHoldsOneHundredBytesReadInReverseOrder) {
  writeFile("in", "xyz");
  auto stream = FileStream::open(path("in").c_str(), "rb");
  ASSERT_EQ(stream->readByte(), 'x'); // fills the data area and hands out its first byte
  // This byte goes back into the place the read has just freed, so it uses none of the 100 bytes
  // of room: 101 calls in a row succeed before one is refused.
  ASSERT_EQ(stream->pushBack('x'), 'x');
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(stream->pushBack(i), i) << i;
  EXPECT_EQ(stream->pushBack('!'), -1); // the 100 bytes of room are used up
  // The last byte put back is read first: 99 down to 0, then the 'x', then the unread "yz". Value
  // 0 is an ordinary byte here; only -1 means refusal.
  for (int i = 99; i >= 0; --i)
    ASSERT_EQ(stream->readByte(), i);
  EXPECT_EQ(readAll(*stream), "xyz");
}

TEST_F(FileStreamTest, WritingInLfAndCrLfStyle) {
  auto lf = FileStream::open(path("lf").c_str(), "w");
  ASSERT_TRUE(lf);
  // LF style is the default, so a text stream adds no carriage returns until setCrLfStyle(true) is
  // called.
  EXPECT_FALSE(lf->crLfStyle());
  for (char c : std::string("a\nb\n"))
    lf->writeByte(c);
  EXPECT_EQ(lf->close(), 0);
  EXPECT_EQ(readFile("lf"), "a\nb\n");

  auto crlf = FileStream::open(path("crlf").c_str(), "w");
  crlf->setCrLfStyle(true);
  for (char c : std::string("a\nb\n"))
    crlf->writeByte(c);
  // The file is read back only after close(), when bytes still held by the stream have been
  // written.
  crlf->close();
  EXPECT_EQ(readFile("crlf"), "a\r\nb\r\n");

  auto binary = FileStream::open(path("bin").c_str(), "wb");
  binary->setCrLfStyle(true); // binary streams never add carriage returns
  for (char c : std::string("a\nb\n"))
    binary->writeByte(c);
  binary->close();
  EXPECT_EQ(readFile("bin"), "a\nb\n");
}

TEST_F(FileStreamTest, WriteTruncatesAndAppendAddsAtTheEnd) {
  writeFile("out", "old content");
  // Opening with "wb" discards the 11 old bytes, leaving just "1"; the "ab" stream then keeps that
  // byte and adds its own after it, giving "12".
  auto w = FileStream::open(path("out").c_str(), "wb");
  w->writeByte('1');
  w->close();
  EXPECT_EQ(readFile("out"), "1");
  auto a = FileStream::open(path("out").c_str(), "ab");
  a->writeByte('2');
  a->close();
  EXPECT_EQ(readFile("out"), "12");
  // Append mode creates a file that does not exist yet, even when nothing is written to it.
  auto created = FileStream::open(path("new").c_str(), "a");
  ASSERT_TRUE(created);
  created->close();
  EXPECT_TRUE(fs::exists(path("new")));
}

TEST_F(FileStreamTest, LargeWritesArriveWhole) {
  std::string big;
  // The values run from 0 to 250, so they include zero, both line-end bytes and bytes above 127,
  // all of which a binary stream must pass through unchanged.
  for (int i = 0; i < 5000; ++i)
    big += static_cast<char>(i % 251);
  auto w = FileStream::open(path("big").c_str(), "wb");
  // The cast keeps bytes above 127 from arriving as negative numbers where char is signed, so a
  // negative result can stand for failure alone.
  for (char c : big)
    ASSERT_GE(w->writeByte(static_cast<uint8_t>(c)), 0);
  w->close();
  EXPECT_EQ(readFile("big"), big);
}

TEST_F(FileStreamTest, RelativeNamesAreLookedUpInTheCurrentDirectory) {
  writeFile("relative.txt", "r");
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  auto stream = FileStream::open("relative.txt", "rb");
  // The directory is restored before the assertion, because a failing ASSERT_TRUE returns at once
  // and would leave the process in a folder that TearDown deletes. The open stream stays readable
  // after the change.
  fs::current_path(before);
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->readByte(), 'r');
}

TEST_F(FileStreamTest, AbsoluteNamesLongerThan860CharactersFailToOpen) {
  // Build names of exactly 860 and 861 characters below the test folder.
  const std::string base = dir_.string() + "/";
  auto nameOfLength = [&](size_t length) {
    std::string name = base;
    // Each round adds 151 characters while more than 200 are still needed, which leaves 50 to 200
    // for the file name, within the usual limit of 255 for one path component. With a base of 50
    // characters and a length of 860, five folders bring the name to 805 and 55 letters complete
    // it.
    while (name.size() + 200 < length)
      name += std::string(150, 'd') + "/";
    name += std::string(length - name.size(), 'f');
    return name;
  };
  const std::string exact = nameOfLength(860);
  const std::string over = nameOfLength(861);
  ASSERT_EQ(exact.size(), 860u);
  fs::create_directories(fs::path(exact).parent_path());
  // The longer name can need one folder more than the shorter one, so its parent is created
  // separately.
  fs::create_directories(fs::path(over).parent_path());
  std::ofstream(exact) << "x";
  // The file with the longer name really exists, so a refusal below comes from the length of the
  // name and not from an absent file.
  std::ofstream(over) << "x";
  EXPECT_TRUE(FileStream::open(exact.c_str(), "r"));
  EXPECT_FALSE(FileStream::open(over.c_str(), "r"));
}

TEST_F(FileStreamTest, MissingFilesAndBadModesGiveNoStream) {
  EXPECT_FALSE(FileStream::open(path("missing").c_str(), "r"));
  EXPECT_FALSE(FileStream::open(path("x").c_str(), "q"));
  EXPECT_FALSE(FileStream::open("", "r"));
  // Write mode creates a file but not the folders above it.
  EXPECT_FALSE(FileStream::open((dir_ / "no/such/folder/f").c_str(), "w"));
}

} // namespace
} // namespace vel
