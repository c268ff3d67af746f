// VelProcessFile's argument and same-file checks and its input filter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "interface/api_file.h"
#include "interface/table_handle.h"
#include "test_support.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

// A fresh folder for the test's files, made the current directory.
class FileFolder : public ::testing::Test {
protected:
  void SetUp() override {
    // The old directory is saved before the change so that TearDown can return to it. Any leftover
    // folder of the same name is emptied first, and the relative names used in the tests then
    // resolve inside the new one.
    previous_ = fs::current_path();
    folder_ = fs::temp_directory_path() /
              ("velora_process_file_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  void TearDown() override {
    // The process leaves the folder before it is deleted, so it does not end up in a directory
    // that no longer exists.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  static void write(const fs::path &path, const std::string &content) {
    std::ofstream(path, std::ios::binary) << content;
  }

  fs::path folder_;

private:
  fs::path previous_;
};

TEST(ProcessFileArguments, NullArgumentsReportTheirMessage) {
  test::MessageBoxRecorder boxes;
  VelTable table;
  // The table is registered so that its handle is accepted in the second and third calls, which
  // leaves the null file name as the only reason for refusal.
  test::RegisteredTable registered(&table);
  EXPECT_EQ(VelProcessFile(nullptr, "in", "out", 0), -1);
  EXPECT_EQ(VelProcessFile(&table, nullptr, "out", 0), -1);
  EXPECT_EQ(VelProcessFile(&table, "in", nullptr, 0), -1);
  ASSERT_EQ(boxes.boxes().size(), 3u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "VelProcessFile was passed NULL handle.  Call VEL with valid handle!\n");
  EXPECT_EQ(boxes.boxes()[1].text,
            "VelProcessFile was passed NULL input file pointer! Fix problem and rerun!\n");
  EXPECT_EQ(boxes.boxes()[2].text,
            "VelProcessFile was passed NULL output file pointer! Fix problem and rerun!\n");
}

// Names that reach one file are refused before anything is opened, so the
// input can never be truncated by opening the output.
TEST_F(FileFolder, TheSameFileUnderAnyNameIsRefused) {
  write("input.txt", "keep me\n");
  fs::create_symlink("input.txt", "link.txt");
  fs::create_hard_link("input.txt", "hard.txt");
  // The folder must exist, because the system looks up "sub" before it follows ".." in
  // "sub/../input.txt".
  fs::create_directories("sub");
  const std::string absolute = (folder_ / "input.txt").string();
  // The links can be recognised only by the file they reach, as their names differ. "absent.txt"
  // is the opposite case: no file exists to compare, so the equal names have to be enough.
  struct Case {
    const char *input;
    std::string output;
  } cases[] = {{"input.txt", "input.txt"},   {"input.txt", absolute},
               {"input.txt", "./input.txt"}, {"input.txt", "sub/../input.txt"},
               {"input.txt", "link.txt"},    {"input.txt", "hard.txt"},
               {"absent.txt", "absent.txt"}};
  for (const Case &c : cases) {
    // A fresh recorder for each case keeps the expected count at one box.
    test::MessageBoxRecorder boxes;
    VelTable table;
    test::RegisteredTable registered(&table);
    EXPECT_EQ(VelProcessFile(&table, c.input, c.output.c_str(), 0), -1) << c.output;
    ASSERT_EQ(boxes.boxes().size(), 1u) << c.output;
    EXPECT_EQ(boxes.boxes()[0].text, "Input and output files must be different!\n");
    // The table is destroyed at the end of this round, so it must not remain the working state.
    clearWorkingState(&table);
  }
  std::ifstream kept("input.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me\n");
}

TEST_F(FileFolder, FillFunctionCountsItsCallsAndPumpsMessages) {
  // Being static, the counter needs no capture, so the lambda can serve as a plain function. It is
  // reset on the next line because a static keeps its value when the test is repeated in one
  // process.
  static int pumped = 0;
  pumped = 0;
  VelSetMessagePump([] { ++pumped; });
  char buffer[16];
  // Starting from 5 shows that the counter is incremented and not set to 1.
  int32_t calls = 5;
  EXPECT_EQ(FillFunction(buffer, sizeof buffer, &calls), 0); // no file open
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(pumped, 1);
  // The counter is optional: with a null pointer the messages are still pumped.
  EXPECT_EQ(FillFunction(buffer, sizeof buffer, nullptr), 0);
  EXPECT_EQ(pumped, 2);
  // The pump is a setting outside this test, so it is removed to keep later tests from calling the
  // lambda.
  VelSetMessagePump(nullptr);
}

} // namespace
} // namespace vel
