// Byte-form tables hold arbitrary code words and parameters. Whatever they
// hold, a run reads nothing outside the code, the stores, the window or the
// back buffer, and parameters outside their range make illegal commands.
#include <gtest/gtest.h>

#include <random>

#include "instructions/commands.h"
#include "run_support.h"

namespace vel::test {
namespace {

// A byte-form table text: one byte per code word, commands as their
// opcode byte, ending with a change mark.
std::string byteForm(std::initializer_list<int> words) {
  std::string text;
  for (int w : words)
    text += static_cast<char>(w < 0 ? (w & 0xFF) : w);
  return text;
}

constexpr int kChange = -2;
constexpr int kWedge = -3;

TEST(ByteForm, ParametersOutOfRangeMakeIllegalCommands) {
  struct Case {
    const char *name;
    std::string table;
    std::string output;
    std::vector<int> messages;
  };
  const int store = word(Command::Store);
  const int out = word(Command::Out);
  const int fwd = word(Command::Fwd);
  const int any = word(Command::Any);
  const int back = word(Command::Back);
  const int backu = word(Command::Backu);
  const int group = word(Command::Group);
  const Case cases[] = {
      {"store of a command word",
       byteForm({kChange, 'a', kWedge, store, kChange, 'b', kChange}),
       "bx",
       {49}},
      {"out of store 127 is an ordinary store",
       byteForm({kChange, 'a', kWedge, out, 127, kChange}),
       "x",
       {}},
      {"fwd with a command word as count",
       byteForm({kChange, 'a', kWedge, fwd, kWedge, 'z', kChange}),
       "zx",
       {49}},
      {"any of a command word on the search side",
       byteForm({kChange, 'a', any, store, kWedge, 'A', kChange}),
       "ax",
       {52}},
      {"back with a command word as count",
       byteForm({kChange, 'a', kWedge, back, kWedge, 'z', kChange}),
       "zx",
       {49}},
      {"backu with a command word as count",
       byteForm({kChange, 'a', kWedge, backu, kWedge, 'z', kChange}),
       "zx",
       {49}},
      // group after the wedge is its own error, whatever its parameter
      {"group of a command word",
       byteForm({kChange, 'a', kWedge, group, kWedge, 'z', kChange}),
       "zx",
       {41}},
  };
  for (const Case &c : cases) {
    LoadedTable table(c.table);
    ASSERT_NE(table.handle(), nullptr) << c.name;
    recordReports(table);
    EXPECT_EQ(processOnce(table, "ax"), c.output) << c.name;
    EXPECT_EQ(reportNumbers(), c.messages) << c.name;
  }
}

// Which command words of a replacement read a parameter word: those of the
// replacement side alone with a name or count; cont and define standing
// alone are illegal, and the word after them is walked as the next word.
TEST(ByteForm, OnlyReplacementCommandsWithANameOrCountReadAParameter) {
  struct Case {
    const char *name;
    int command;
    std::string output;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"cont alone", word(Command::Cont), "\x01zx", {49}},
      {"define alone", word(Command::Define), "\x01zx", {49}},
      {"prec alone", word(Command::Prec), "\x01zx", {49}},
      {"store value alone", word(Command::StoreValue), "\x01zx", {49}},
      {"wrstore passes its store over", word(Command::Wrstore), "zx", {}},
      {"set takes its switch", word(Command::Set), "zx", {}},
      {"omitu takes its count", word(Command::Omitu), "z", {}},
  };
  for (const Case &c : cases) {
    LoadedTable table(byteForm({kChange, 'a', kWedge, c.command, 1, 'z', kChange}));
    ASSERT_NE(table.handle(), nullptr) << c.name;
    recordReports(table);
    EXPECT_EQ(processOnce(table, "ax"), c.output) << c.name;
    EXPECT_EQ(reportNumbers(), c.messages) << c.name;
  }
}

TEST(ByteForm, BackTakesItsCountFromAStore) {
  const int store = word(Command::Store);
  const int endstore = word(Command::Endstore);
  const int back = word(Command::Back);
  const int value = word(Command::StoreValue);
  struct Case {
    const char *count;
    std::string output;
    std::vector<int> messages;
  };
  // 'a' > store(5) COUNT endstore 'xy' back(value of store 5); 'xy' > 'Z'
  const Case cases[] = {
      {"2", "Z!", {}},       {"1", "xy!", {}}, // only y goes back and passes unchanged
      {"40000", "xy!", {3}}, {"25000", "xy!", {10}},
      {"none", "xy!", {}}, // a store without a number backs one cell
  };
  for (const Case &c : cases) {
    std::string table = byteForm({kChange, 'a', kWedge, store, 5});
    table += c.count;
    table += byteForm({endstore, 'x', 'y', back, value, 1, 5, kChange, 'x', 'y', kWedge, 'Z'});
    table += byteForm({kChange});
    LoadedTable loaded(table);
    ASSERT_NE(loaded.handle(), nullptr);
    recordReports(loaded);
    EXPECT_EQ(processOnce(loaded, "a!"), c.output) << c.count;
    EXPECT_EQ(reportNumbers(), c.messages) << c.count;
  }
}

// Random code words: characters, every command opcode and parameters of
// any value, in random order.
std::string randomTable(std::mt19937 &random) {
  std::string text(1, static_cast<char>(random() % 2 ? 0xFE : 0xFD));
  const int length = 2 + static_cast<int>(random() % 40);
  for (int i = 0; i < length; ++i) {
    const unsigned pick = random() % 10;
    if (pick < 4)
      text += static_cast<char>('a' + random() % 3);
    else if (pick < 6)
      text += static_cast<char>(1 + random() % 0x7F); // a parameter or character
    else if (pick < 7)
      text += static_cast<char>(random() % 2 ? 0xFE : 0xFD);
    else
      text += static_cast<char>(0x80 + random() % 0x7F); // any command but the font mark
  }
  return text + static_cast<char>(0xFE);
}

std::string randomInput(std::mt19937 &random) {
  std::string input;
  const int length = static_cast<int>(random() % 60);
  for (int i = 0; i < length; ++i)
    input += static_cast<char>(random() % 4 ? 'a' + random() % 3 : random() % 256);
  return input;
}

TEST(ByteForm, RandomTablesRunWithinTheirBuffers) {
  std::mt19937 random(20240607);
  int loaded = 0;
  for (int n = 0; n < 120; ++n) {
    const std::string text = randomTable(random);
    TableHandle handle = nullptr;
    if (VelLoadTableFromBuffer(text.c_str(), &handle) < 0 || !handle)
      continue;
    ++loaded;
    recordReports(handle);
    // Tables that loop are stopped after a bounded amount of work.
    VelSetProgressCallback(
        handle, [](TableHandle, int32_t) -> int32_t { return 0; }, 50000);
    for (int run = 0; run < 3; ++run) {
      const std::string input = randomInput(random);
      const std::string once = runTable(handle, input, CallWay::ProcessBuffer);
      const std::string pushed = runTable(handle, input, CallWay::MultiProcessBuffer, 3, 7);
      if (!input.empty() && once != "<failed>" && pushed != "<failed>") {
        EXPECT_EQ(pushed, once) << n << " table " << ::testing::PrintToString(text) << " input "
                                << ::testing::PrintToString(input);
      }
    }
    VelUnloadTable(handle);
  }
  EXPECT_GT(loaded, 30);
}

} // namespace
} // namespace vel::test
