// Reading and writing engine file streams in pieces gives the same bytes
// as doing it byte by byte, in every mode and across data-area boundaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

#include "base/file_stream.h"

namespace fs = std::filesystem;

namespace vel {
namespace {

// Each test works in a temp folder named from the process id and the test name, so test processes
// running side by side keep their files apart.
class FileStreamBulk : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("velora_fsbulk_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string &name) const { return (dir_ / name).string(); }
  std::string readFile(const std::string &name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path dir_;
};

// Bytes with carriage returns and line feeds, longer than a few data areas.
std::string sampleBytes() {
  // The fixed seed gives the same bytes on each run, so a failing piece size can be reproduced.
  std::mt19937 rng(7);
  std::string bytes;
  for (int i = 0; i < 3 * FileStream::kDataSize + 77; ++i) {
    const unsigned r = rng() % 16;
    // Of the 16 values, 0 gives a carriage return and 1 a line feed, while 2 to 15 give 'c' to
    // 'p', so about one byte in eight belongs to a line end.
    bytes += r == 0 ? '\r' : r == 1 ? '\n' : static_cast<char>('a' + r);
  }
  return bytes;
}

TEST_F(FileStreamBulk, PiecesReadAsBytesWould) {
  const std::string bytes = sampleBytes();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is opened for reading below.
  std::ofstream(path("in"), std::ios::binary) << bytes;
  for (const char *mode : {"r", "rb"}) {
    // The last size is longer than a data area, so a single call has to cross a boundary.
    for (int piece : {1, 7, 1024, FileStream::kDataSize + 5}) {
      SCOPED_TRACE(std::string(mode) + " in pieces of " + std::to_string(piece));
      auto byByte = FileStream::open(path("in").c_str(), mode);
      auto inPieces = FileStream::open(path("in").c_str(), mode);
      ASSERT_TRUE(byByte && inPieces);
      std::string expected;
      for (int b; (b = byByte->readByte()) >= 0;)
        expected += static_cast<char>(b);
      std::string got;
      std::string buffer(static_cast<size_t>(piece), '\0');
      for (int n; (n = inPieces->readBytes(buffer.data(), piece)) > 0;) {
        got.append(buffer, 0, static_cast<size_t>(n));
        // A short count is accepted only at the end of the file. In mode "r" dropped carriage
        // returns must not shorten a piece: the call has to go on reading until the piece is full.
        if (n < piece) {
          EXPECT_TRUE(inPieces->atEnd());
        }
      }
      EXPECT_EQ(got, expected);
      EXPECT_TRUE(inPieces->atEnd());
      // A byte put back after the end is read again.
      EXPECT_EQ(inPieces->pushBack('z'), 'z');
      // Only the byte put back is left, so the count is 1 even when a larger piece is asked for.
      EXPECT_EQ(inPieces->readBytes(buffer.data(), piece), 1);
      EXPECT_EQ(buffer[0], 'z');
    }
  }
}

TEST_F(FileStreamBulk, PiecesWriteAsBytesWould) {
  const std::string bytes = sampleBytes();
  const struct {
    const char *mode;
    bool crLf;
  } cases[] = {{"w", false}, {"w", true}, {"wb", false}, {"wb", true}};
  for (const auto &c : cases) {
    for (int piece : {1, 300, 1024, FileStream::kDataSize + 5}) {
      SCOPED_TRACE(std::string(c.mode) + (c.crLf ? " CR LF" : " LF") + " in pieces of " +
                   std::to_string(piece));
      // Both names are reused in each round; the "w" modes truncate, so nothing from the round
      // before gets into the comparison.
      auto byByte = FileStream::open(path("bytes").c_str(), c.mode);
      auto inPieces = FileStream::open(path("pieces").c_str(), c.mode);
      ASSERT_TRUE(byByte && inPieces);
      byByte->setCrLfStyle(c.crLf);
      inPieces->setCrLfStyle(c.crLf);
      for (char b : bytes)
        byByte->writeByte(static_cast<uint8_t>(b));
      for (size_t at = 0; at < bytes.size(); at += static_cast<size_t>(piece)) {
        const size_t length = std::min(bytes.size() - at, static_cast<size_t>(piece));
        EXPECT_TRUE(inPieces->writeBytes(bytes.data() + at, static_cast<int>(length)));
      }
      // Both streams are closed before the files are compared, so that bytes still held in a data
      // area have been written out.
      EXPECT_EQ(byByte->close(), 0);
      EXPECT_EQ(inPieces->close(), 0);
      EXPECT_EQ(readFile("pieces"), readFile("bytes"));
    }
  }
}

} // namespace
} // namespace vel
