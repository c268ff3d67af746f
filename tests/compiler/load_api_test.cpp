// The load calls and the handle's life: results 0, 1, -2 and -1 with the
// caller's handle variable, tables from files and memory, reinitialisation.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "compile_fixture.h"
#include "compiler/compile_errors.h"
#include "interface/table_handle.h"

namespace vel::test {
namespace {

// A non-null value that is never dereferenced. Tests put it in the handle variable before a
// failing call, so finding null afterwards proves that the call itself wrote null.
const TableHandle kGarbage = reinterpret_cast<TableHandle>(0x1234);

// A temporary folder removed with the fixture.
class TableFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id plus test name gives each test its own folder, so test processes running in
    // parallel do not overwrite or remove each other's tables.
    dir_ = std::filesystem::temp_directory_path() /
           ("velora_load_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Binary mode keeps carriage returns, NULs and \x1A exactly as given. The unnamed stream is
  // closed at the end of its statement, so the content is on disk before the caller gets the path.
  std::string write(const std::string &name, const std::string &content) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  std::string path(const std::string &name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST(LoadResult, TextTables) {
  struct Case {
    const char *table;
    int32_t result;
  } cases[] = {
      {"'a' > 'b'\n", 0},
      {"begin > binary\n'a' > 'b'\n", 1},
      {"begin > utf8\n", 0},
      {"'a' > bogus\n", -2},
      {"", 0},
  };
  for (const Case &c : cases) {
    LoadedTable t(c.table);
    EXPECT_EQ(t.result, c.result) << c.table;
    // Both 0 and 1 are successes that hand out a handle; only a negative result leaves it null.
    EXPECT_EQ(t.handle != nullptr, c.result >= 0) << c.table;
  }
}

TEST(LoadResult, FailedLoadReportsMessage70AndLeavesHandleNull) {
  MessageBoxRecorder boxes;
  TableHandle handle = kGarbage;
  EXPECT_EQ(VelLoadTableFromBuffer("'a' > out\n", &handle), -2);
  EXPECT_EQ(handle, nullptr);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  // The caret stands under the zero-based column of the error. The line 'a' > out has 9
  // characters, so nine blanks put it just past the end, where the parenthesis was expected.
  EXPECT_EQ(boxes.boxes()[0].text, "'a' > out\n         ^\n?VEL-F-Missing parenthesis\n");
  EXPECT_EQ(boxes.boxes()[0].caption, "VEL - Velora");
  EXPECT_EQ(boxes.boxes()[1].text, "VelLoadTable encountered VEL error.  Fix problem and rerun!\n");
}

TEST(LoadResult, CancelOnMessage70GivesMinusOne) {
  MessageBoxRecorder boxes;
  TableHandle handle = kGarbage;
  const char *table = "'a' > bogus\n";
  // The callback takes the compile error in place of a box, so message 70 is the only box left and
  // its answer alone decides between -2 and -1.
  EXPECT_EQ(VelLoadTableFromBufferWithErrorCallback(
                table, &handle, [](const char *, int32_t, int32_t, const char *) { return 0; }),
            -2);
  boxes.setAnswer(VEL_IDCANCEL);
  EXPECT_EQ(VelLoadTableFromBufferWithErrorCallback(
                table, &handle, [](const char *, int32_t, int32_t, const char *) { return 0; }),
            -1);
  EXPECT_EQ(handle, nullptr);
}

TEST(LoadResult, CancelOnACompileErrorBoxAbortsTheLoad) {
  // Cancel is the answer from the start, so the load stops at the first error: neither the error
  // on the second line nor message 70 gets a box.
  MessageBoxRecorder boxes(VEL_IDCANCEL);
  TableHandle handle = kGarbage;
  EXPECT_EQ(VelLoadTableFromBuffer("'a' > bogus\n'b' > bogus\n", &handle), -1);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(boxes.boxes().size(), 1u); // the first box ended the load
}

TEST(LoadResult, ArgumentChecks) {
  MessageBoxRecorder boxes;
  TableHandle handle = kGarbage;
  EXPECT_EQ(VelLoadTable("x", nullptr), -1);
  EXPECT_EQ(VelLoadTableFromBuffer("'a' > 'b'", nullptr), -1);
  EXPECT_EQ(VelLoadTable(nullptr, &handle), -1);
  EXPECT_EQ(handle, nullptr);
  // The previous call left null here, so the garbage value is put back to show that the empty name
  // clears the handle too.
  handle = kGarbage;
  EXPECT_EQ(VelLoadTable("", &handle), -1);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(VelLoadTableFromBuffer(nullptr, &handle), -1);
  // One character over the limit. A name of 860 still passes the length check, as the next test
  // shows.
  EXPECT_EQ(VelLoadTable(std::string(861, 'a').c_str(), &handle), -1);
  ASSERT_EQ(boxes.boxes().size(), 6u);
  const char *m98 = "VelLoadTable was passed NULL pointer to handle.  Pass in valid value!\n";
  const char *m69 =
      "VelLoadTable was passed invalid name of VEL change table.  Pass in valid name!\n";
  EXPECT_EQ(boxes.boxes()[0].text, m98);
  EXPECT_EQ(boxes.boxes()[1].text, m98);
  EXPECT_EQ(boxes.boxes()[2].text, m69);
  EXPECT_EQ(boxes.boxes()[3].text, m69);
  EXPECT_EQ(boxes.boxes()[4].text, m69);
  EXPECT_EQ(boxes.boxes()[5].text,
            "VelLoadTable was passed a change table filename that is too long!\nPlease call it "
            "with a shorter change table file path name.\n");
}

TEST_F(TableFiles, NameOf860CharactersIsTriedAsAFile) {
  MessageBoxRecorder boxes;
  TableHandle handle = nullptr;
  // Long enough to pass the length check, too long for the file system.
  std::string name = "/" + std::string(859, 'a');
  // The result is -2 where a refused argument gives -1: the name passed the checks and the load
  // failed only on finding the file.
  EXPECT_EQ(VelLoadTable(name.c_str(), &handle), -2);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. The
  // message shows the name in upper case, hence AAA for a name of small letters.
  EXPECT_EQ(boxes.boxes()[0].text.rfind("Change table /AAA", 0), 0u);
}

TEST_F(TableFiles, ExtensionRule) {
  MessageBoxRecorder boxes;
  write("upper.VLT", "'a' > 'b'\n");
  write("lower.vlt", "'a' > 'c'\n");
  write("plain", "'a' > 'd'\n");
  // A folder of the table's name does not hide the table file.
  std::filesystem::create_directory(path("folder"));
  write("folder.vlt", "'a' > 'e'\n");
  std::filesystem::create_directory(path("only"));
  // A name without an extension is also found with .VLT or .vlt added, and a failure names it with
  // .VLT. A name that has an extension, such as demo.txt, is reported unchanged.
  struct Case {
    std::string name;
    int32_t result;
    std::string notFound; // message 55's name when not found
  } cases[] = {
      {path("upper"), 0, ""},
      {path("lower"), 0, ""},
      {path("plain"), 0, ""},
      {path("upper.VLT"), 0, ""},
      {path("folder"), 0, ""},
      {path("only"), -2, path("only") + ".VLT"},
      {path("demo.txt"), -2, path("demo.txt")},
      {path("demo"), -2, path("demo") + ".VLT"},
  };
  for (const Case &c : cases) {
    boxes.clear();
    TableHandle handle = kGarbage;
    EXPECT_EQ(VelLoadTable(c.name.c_str(), &handle), c.result) << c.name;
    if (c.result == 0) {
      EXPECT_NE(handle, nullptr);
      EXPECT_EQ(VelUnloadTable(handle), 0);
      EXPECT_TRUE(boxes.boxes().empty()) << boxes.allText();
      continue;
    }
    EXPECT_EQ(handle, nullptr);
    // The message shows the whole path in upper case, temporary folder included, so the expected
    // name is converted too. The cast to unsigned char keeps toupper defined for bytes above 127.
    std::string upper = c.notFound;
    for (char &ch : upper)
      ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    ASSERT_EQ(boxes.boxes().size(), 2u) << c.name;
    EXPECT_EQ(boxes.boxes()[0].text, "Change table " + upper + " not found.\n");
  }
}

TEST_F(TableFiles, ByteOrderMarkAndByteFormFiles) {
  MessageBoxRecorder boxes;
  struct Case {
    // Content holding a NUL needs an explicit length, because construction from a bare literal
    // would stop at that byte. The 13 counts the NUL, the carriage return and the line feed.
    std::string content;
    int32_t result;
    std::string code; // the code lines of the dump, or the first message
  } cases[] = {
      {"\xEF\xBB\xBF'a' > 'b'\n", 0, "'a' > 'b'\nend\n"},
      // NUL bytes and carriage returns in a table file are dropped.
      {std::string("'a' > 'b\0c'\r\n", 13), 0, "'a' > 'bc'\nend\n"},
      // Not a whole byte order mark: the bytes stay and begin the text.
      {"\xEF\x41 > 'b'\n", -2, "\xEF\x41 > 'b'\n  ^\n?VEL-F-Unrecognized keyword\n"},
      {"\xEF\xBB > 'b'\n", -2, "\xEF\xBB > 'b'\n  ^\n?VEL-F-Unrecognized keyword\n"},
      {std::string("\xFE"
                   "a\xFD"
                   "b\x1A\xFE",
                   6),
       0, "'a' > 'b' endfile\nend\n"},
  };
  int n = 0;
  for (const Case &c : cases) {
    boxes.clear();
    const std::string name = write("t" + std::to_string(n++) + ".vlt", c.content);
    TableHandle handle = nullptr;
    ASSERT_EQ(VelLoadTable(name.c_str(), &handle), c.result) << c.content;
    if (c.result != 0) {
      ASSERT_FALSE(boxes.boxes().empty());
      EXPECT_EQ(boxes.boxes()[0].text, c.code);
      continue;
    }
    // The handle comes straight from VelLoadTable here, so the code lines are picked out of the
    // dump by hand: those starting with @, from after the first ": ". The scan moves on by line
    // feeds, so each dump line must end in one.
    std::string dump = disassemble(handle->state), code;
    for (size_t pos = 0; pos < dump.size();) {
      const size_t eol = dump.find('\n', pos);
      const std::string line = dump.substr(pos, eol - pos);
      pos = eol + 1;
      if (line[0] == '@')
        code += line.substr(line.find(": ") + 2) + "\n";
    }
    EXPECT_EQ(code, c.code) << c.content;
    // The line table has one entry more than there are source lines: 2 for these one-line texts.
    // The byte form brings no source lines, which leaves 1.
    EXPECT_EQ(handle->state.lineTable.size(), c.content[0] == '\xFE' ? 1u : 2u);
    VelUnloadTable(handle);
  }
}

TEST(CompileErrorCallback, IsClearedByTheOtherLoadCalls) {
  MessageBoxRecorder boxes;
  LoadedTable withCallback("'a' > bogus\n");
  // The callback stays installed after its load has returned; the next load without one is what
  // removes it.
  EXPECT_EQ(compileErrorCallback() != nullptr, true);
  EXPECT_TRUE(boxes.boxes().size() == 1u); // only message 70
  TableHandle handle = nullptr;
  EXPECT_EQ(VelLoadTableFromBuffer("'a' > 'b'\n", &handle), 0);
  EXPECT_EQ(compileErrorCallback(), nullptr);
  VelUnloadTable(handle);
}

TEST(Reinitialise, ResetsTheRunStateAndKeepsTheTable) {
  LoadedTable t("'a' > out(velcurrentdate) store(x) set(s)\n");
  ASSERT_EQ(t.result, 0);
  // Reinitialising works in place on the same state, so this reference stays valid and shows the
  // values before and after.
  EngineState &s = t.handle->state;
  const std::string before = t.dump();
  EXPECT_EQ(s.activeGroupCount, 1);
  EXPECT_EQ(s.activeGroups[0], 1);
  EXPECT_TRUE(s.firstRun);
  EXPECT_EQ(s.backBuffer.slot(0), ' ');
  // The word at index 4 is the store number compiled for velcurrentdate, used below to index the
  // store kinds.
  const int32_t dateStore = s.code[4];
  EXPECT_EQ(s.predefinedStoreKind[dateStore], 1);
  // Leave traces of a run.
  s.switches[3] = 1;
  s.storeEnd[7] = 12;
  s.activeGroupCount = 0;
  s.activeStore = 7;
  s.firstRun = false;
  s.begun = s.completed = true;
  s.inputLength = 40;
  s.backBuffer.setSlot(0, 'z');
  s.backBuffer.setPositions(9, 0);
  s.auxOutput.assign(4096, 1);
  s.auxWriteCount = 10;
  EXPECT_EQ(VelReinitializeTable(t.handle), 0);
  EXPECT_EQ(s.switches[3], 0);
  EXPECT_EQ(s.storeEnd[7], 0);
  EXPECT_EQ(s.activeGroupCount, 1);
  EXPECT_EQ(s.activeStore, 0);
  EXPECT_TRUE(s.firstRun);
  EXPECT_FALSE(s.begun || s.completed);
  EXPECT_EQ(s.inputLength, 0);
  EXPECT_EQ(s.backBuffer.slot(0), ' ');
  EXPECT_EQ(s.backBuffer.writePosition(), 0);
  EXPECT_TRUE(s.auxOutput.empty());
  EXPECT_EQ(s.auxWriteCount, 0);
  // This does not return to its value after loading: the load had set the kind to 1, and
  // reinitialising clears it to 0. The dump is the same either way.
  EXPECT_EQ(s.predefinedStoreKind[dateStore], 0);
  EXPECT_EQ(t.dump(), before);

  MessageBoxRecorder boxes;
  // With the fatal flag set, the call refuses with -1 and a message, although the handle itself is
  // valid.
  s.fatalError = true;
  EXPECT_EQ(VelReinitializeTable(t.handle), -1);
  EXPECT_EQ(VelReinitializeTable(nullptr), -1);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "VelReinitializeTable encountered VEL error.  Fix problem and rerun!\n");
  EXPECT_EQ(boxes.boxes()[1].text,
            "VelReinitializeTable was passed NULL handle.  Call VEL with valid handle!\n");
}

TEST(LoadedState, RunStateAfterLoad) {
  // The group command precedes the only change, so that change falls in main and group 1 stays
  // empty.
  LoadedTable t("group(main)\n'a' > 'b'\n");
  ASSERT_EQ(t.result, 0);
  const EngineState &s = t.state();
  // Group 1 starts active even without changes.
  EXPECT_EQ(s.groupStart[1], s.groupEnd[1]);
  EXPECT_EQ(s.activeGroupCount, 1);
  EXPECT_EQ(s.activeGroups[0], 1);
  EXPECT_GT(s.storeArea.size(), 4096u);
  EXPECT_TRUE(s.backBuffer.allocated());
  EXPECT_EQ(s.tableFileName[0], '\0');
  EXPECT_EQ(s.errorCallback, nullptr);
  EXPECT_EQ(s.code.size(), s.code.capacity()); // cut to its length
  // Two source lines and the one extra entry.
  EXPECT_EQ(s.lineTable.size(), 3u);
}

TEST(LoadedState, TextIsCopied) {
  std::string text = "'a' > 'b'\n";
  TableHandle handle = nullptr;
  ASSERT_EQ(VelLoadTableFromBuffer(text.c_str(), &handle), 0);
  // The new text has the same length, so it overwrites the caller's buffer in place. A table still
  // pointing into that buffer would now show q.
  text.assign(text.size(), 'q');
  EXPECT_EQ(disassembleWords(handle->state, 1, 2), "'a'");
  EXPECT_EQ(VelUnloadTable(handle), 0);
}

} // namespace
} // namespace vel::test

namespace vel::test {
namespace {

// Kept outside the callback because a plain function has no captures to count in; the test sets it
// to 0 before loading.
int reentryCalls = 0;

// A compile-error callback that loads and unloads another table.
int32_t loadAnotherTable(const char *, int32_t, int32_t, const char *) {
  ++reentryCalls;
  TableHandle inner = nullptr;
  // This call is one that clears the compile-error callback, so it would cost the outer load its
  // second report if the two loads shared that setting.
  EXPECT_EQ(VelLoadTableFromBuffer("'x' > 'y'\n", &inner), 0);
  EXPECT_EQ(VelUnloadTable(inner), 0);
  return 0;
}

TEST(Reentry, LoadFromInsideTheCompileErrorCallback) {
  MessageBoxRecorder boxes;
  TableHandle handle = nullptr;
  reentryCalls = 0;
  // The outer load's errors all reach its own callback, and its text and
  // state survive the loads made inside it.
  EXPECT_EQ(VelLoadTableFromBufferWithErrorCallback("'a' > bogus\n'b' > bogus\n'c' > 'd'\n",
                                                    &handle, loadAnotherTable),
            -2);
  EXPECT_EQ(handle, nullptr);
  // One call for each bogus line: returning 0 lets the outer load carry on to its next error.
  EXPECT_EQ(reentryCalls, 2);
}

TEST(Threads, LoadsOnTwoThreadsAtOnce) {
  // The first round's errors become the reference for the other 49, so an error leaking in from
  // the other thread shows up as a difference. Each thread writes only its own vector, which is
  // read after the joins.
  auto loadMany = [](const std::string &table, std::vector<CompileErrorRecord> *first) {
    for (int i = 0; i < 50; ++i) {
      LoadedTable t(table);
      if (i == 0)
        *first = t.errors;
      EXPECT_EQ(t.errors, *first);
    }
  };
  std::vector<CompileErrorRecord> a, b;
  std::thread one(loadMany, "'a' > bogus\n", &a);
  std::thread two(loadMany, "'a' > 'b'\n\n'c' > out\n", &b);
  one.join();
  two.join();
  EXPECT_EQ(a, (std::vector<CompileErrorRecord>{{"Unrecognized keyword", 1, 6}}));
  EXPECT_EQ(b, (std::vector<CompileErrorRecord>{{"Missing parenthesis", 3, 9}}));
}

} // namespace
} // namespace vel::test
