// VelProcessFile over real files: output and append, empty and missing
// files, a second run without reinitialisation, line-end styles in text
// mode and byte-exact copies for binary tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "interface/table_handle.h"
#include "test_support.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

class FileRun : public ::testing::Test {
protected:
  // The folder name joins the process id and the test name, so test processes running side by side
  // do not share files. The tests use bare names such as in.txt, which resolve here because the
  // working directory is moved too.
  void SetUp() override {
    previous_ = fs::current_path();
    folder_ = fs::temp_directory_path() /
              ("velora_file_run_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  void TearDown() override {
    if (handle_)
      VelUnloadTable(handle_);
    // The working directory must leave the folder before the folder is removed.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  // Keeps the handle in the fixture so that TearDown can unload it. A second load in one test
  // would overwrite the first handle, which would then stay loaded.
  TableHandle load(const char *table) {
    EXPECT_GE(VelLoadTableFromBuffer(table, &handle_), 0);
    return handle_;
  }
  static void write(const fs::path &path, const std::string &content) {
    // Binary mode keeps \r\n as given. The temporary stream closes at the end of the statement, so
    // the content is written out before the engine opens the file.
    std::ofstream(path, std::ios::binary) << content;
  }
  // Gives an empty string for a file that cannot be opened as well as for an empty one, so a test
  // that cares about absence asks fs::exists.
  static std::string read(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  test::MessageBoxRecorder boxes;
  TableHandle handle_ = nullptr;

private:
  fs::path previous_;
  fs::path folder_;
};

TEST_F(FileRun, WritesTheOutputFileAndAppendsOnRequest) {
  TableHandle table = load("'a' > 'b'\n");
  write("in.txt", "a cat\n");
  ASSERT_EQ(VelProcessFile(table, "in.txt", "out.txt", 0), 0);
  EXPECT_EQ(read("out.txt"), "b cbt\n");
  write("in.txt", "aa\n");
  ASSERT_EQ(VelReinitializeTable(table), 0);
  ASSERT_EQ(VelProcessFile(table, "in.txt", "out.txt", 1), 0);
  EXPECT_EQ(read("out.txt"), "b cbt\nbb\n");
  ASSERT_EQ(VelReinitializeTable(table), 0);
  ASSERT_EQ(VelProcessFile(table, "in.txt", "new.txt", 1), 0); // created
  EXPECT_EQ(read("new.txt"), "bb\n");
  ASSERT_EQ(VelReinitializeTable(table), 0);
  ASSERT_EQ(VelProcessFile(table, "in.txt", "out.txt", 0), 0); // replaced
  EXPECT_EQ(read("out.txt"), "bb\n");
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.allText();
}

TEST_F(FileRun, LargeInputsStreamThroughWhole) {
  TableHandle table = load("'ab' > 'x'\n");
  std::string input;
  std::string expected;
  // The lines add up to 168,890 bytes, and each holds one match that shrinks from two bytes to
  // one, so a piece lost or repeated between reads would show in the comparison.
  for (int i = 0; i < 20000; ++i) {
    input += "ab-" + std::to_string(i) + "\n";
    expected += "x-" + std::to_string(i) + "\n";
  }
  write("in.txt", input);
  ASSERT_EQ(VelProcessFile(table, "in.txt", "out.txt", 0), 0);
  EXPECT_EQ(read("out.txt"), expected);
  EXPECT_GT(table->state.inputFilterData, 100); // FillFunction counted its calls
}

TEST_F(FileRun, AnEmptyInputGivesWhatTheBeginSectionWrites) {
  TableHandle table = load("begin > 'start' nl\n'a' > 'b'\n");
  write("empty.txt", "");
  ASSERT_EQ(VelProcessFile(table, "empty.txt", "out.txt", 0), 0);
  EXPECT_EQ(read("out.txt"), "start\n");
}

TEST_F(FileRun, AMissingInputOrAnUnopenableOutputIsReported) {
  TableHandle table = load("'a' > 'b'\n");
  EXPECT_EQ(VelProcessFile(table, "missing.txt", "out.txt", 0), -1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "VelProcessFile could not open input file it was passed!\n"
                                   "Input file: missing.txt\nFix problem and rerun!\n");
  // A failed open of the input comes before the output is created, so no empty out.txt is left.
  EXPECT_FALSE(fs::exists("out.txt"));
  boxes.clear();
  write("in.txt", "a");
  EXPECT_EQ(VelProcessFile(table, "in.txt", "no/such/folder/out.txt", 0), -1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "VelProcessFile could not open output file it was passed!\n"
                                   "Output file: no/such/folder/out.txt\nFix problem and rerun!\n");
}

TEST_F(FileRun, TheSameFileIsRefusedAndKept) {
  TableHandle table = load("'a' > 'b'\n");
  write("in.txt", "aaa\n");
  // The two names differ as text but lead to one file, so comparing the strings would not catch
  // this. Opening the output for writing would have emptied the input before it was read.
  EXPECT_EQ(VelProcessFile(table, "in.txt", "./in.txt", 0), -1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Input and output files must be different!\n");
  EXPECT_EQ(read("in.txt"), "aaa\n");
}

// A completed handle refuses to run again until it is reinitialised: the
// return code of the pull loop is shown and message 131 follows.
TEST_F(FileRun, ASecondRunWithoutReinitialisationFails) {
  TableHandle table = load("'a' > 'b'\n");
  write("in.txt", "a\n");
  ASSERT_EQ(VelProcessFile(table, "in.txt", "out.txt", 0), 0);
  EXPECT_EQ(VelProcessFile(table, "in.txt", "out2.txt", 0), -1);
  // One failed call shows three boxes in this order: the refusal by VelGetBuffer, its return code,
  // and the message of VelProcessFile itself.
  ASSERT_EQ(boxes.boxes().size(), 3u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "VelGetBuffer called after it passed back completion return code!\n"
            "  Must first call VelReinitializeTable before calling again!\n");
  EXPECT_EQ(boxes.boxes()[1].text, "Return code -1");
  EXPECT_EQ(boxes.boxes()[1].caption, "Velora");
  EXPECT_EQ(boxes.boxes()[1].style, VEL_MB_OK | VEL_MB_ICONINFORMATION);
  EXPECT_EQ(boxes.boxes()[2].text,
            "VelProcessFile encountered VEL error.  Fix problem and rerun!\n");
  EXPECT_EQ(read("out2.txt"), "");
}

// Text tables read lines without carriage returns and write the line-end
// style of the input's first line end.
TEST_F(FileRun, TextOutputKeepsTheInputsLineEndStyle) {
  struct Case {
    const char *input;
    const char *output;
  } cases[] = {
      {"a\r\nca\r\n", "b\r\ncb\r\n"}, {"a\nca\n", "b\ncb\n"}, {"a\r\nca\n", "b\r\ncb\r\n"},
      {"a\nca\r\n", "b\ncb\n"},       {"aa", "bb"},           {"", ""},
      {"x\ra\r\n", "xb\r\n"},
  };
  TableHandle table = load("'a' > 'b'\n");
  // The mixed cases show that the first line end decides: "a\r\nca\n" comes out with \r\n twice.
  // In "x\ra\r\n" the lone carriage return is dropped and does not count as a line end, so the
  // output is "xb\r\n".
  for (const Case &c : cases) {
    write("in.txt", c.input);
    ASSERT_EQ(VelReinitializeTable(table), 0);
    ASSERT_EQ(VelProcessFile(table, "in.txt", "out.txt", 0), 0);
    EXPECT_EQ(read("out.txt"), c.output) << c.input;
  }
}

TEST_F(FileRun, LineEndsWrittenByTheTableFollowTheStyleToo) {
  // The nl replaces the dot, which stands before the input's only line end, yet it is already
  // written as \r\n. The style therefore has to be known before the first output is written.
  TableHandle table = load("'.' > nl\n");
  write("in.txt", "a.b\r\n");
  ASSERT_EQ(VelProcessFile(table, "in.txt", "out.txt", 0), 0);
  EXPECT_EQ(read("out.txt"), "a\r\nb\r\n");
}

TEST_F(FileRun, BinaryTablesCopyBytesUnchanged) {
  TableHandle table = load("begin > binary\n'a' > 'b'\n");
  // The length of 8 takes in the literal's own terminating zero after the seven written bytes.
  // Without a length the string would end at the zero in the middle.
  const std::string input("a\r\n\0a\n\r", 8);
  write("in.bin", input);
  ASSERT_EQ(VelProcessFile(table, "in.bin", "out.bin", 0), 0);
  EXPECT_EQ(read("out.bin"), std::string("b\r\n\0b\n\r", 8));
}

} // namespace
} // namespace vel
