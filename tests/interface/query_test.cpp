// The query calls over a hand-built working state: stores, switches, the
// input around the match, the output not yet passed on, the active groups
// and the active store, with their buffer limits.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "executor/predefined_store.h"
#include "interface/table_handle.h"
#include "test_support.h"

namespace vel {
namespace {

// A state made current, with named stores, switches and groups and room
// for the input window and back buffer.
class QueryState : public ::testing::Test {
protected:
  // Equal begin and end positions make each store empty until setStore() gives it an extent.
  void SetUp() override {
    makeCurrent(&table_.state, &table_);
    EngineState &s = table_.state;
    s.storeArea.assign(4096, 0);
    s.storeBegin.fill(0);
    s.storeEnd.fill(0);
    s.inputWindow.assign(kInputWindowCells, 0);
    s.backBuffer.reset();
  }
  void TearDown() override { clearWorkingState(&table_); }

  EngineState &state() { return table_.state; }
  TableHandle handle() { return &table_; }

  // Names a store and fills it at the next free place of the store area
  // (the queries read only a store's own extent).
  void setStore(const std::string &name, int16_t number, const std::vector<Cell> &cells) {
    // A store's extent runs from its begin position up to but not including its end. After
    // "abcdef" fills cells 0 to 5, begin is 0 and end is 6, and an empty store added next gets 6
    // for both. The cells of one test must fit in the 4096 that SetUp provides.
    EngineState &s = state();
    s.names[Stores].entries.push_back({name, number, 2});
    std::copy(cells.begin(), cells.end(), s.storeArea.begin() + nextFree_);
    s.storeBegin[number] = nextFree_;
    nextFree_ += static_cast<int32_t>(cells.size());
    s.storeEnd[number] = nextFree_;
  }
  static std::vector<Cell> cellsOf(const std::string &text) {
    return std::vector<Cell>(text.begin(), text.end());
  }

  // Places `text` at the window start, the cursor `cursorAt` cells into it
  // just after a match of `matched` cells.
  void setInput(const std::string &text, int32_t cursorAt, int32_t matched) {
    // For "xabcdef" with cursorAt 4 and matched 3, the cursor stands before 'd' and the match is
    // the three cells behind it, "abc". The matched cells must lie inside the text, so `matched`
    // may not exceed `cursorAt`.
    EngineState &s = state();
    std::copy(text.begin(), text.end(), s.inputWindow.begin() + kWindowStart);
    s.inputCursor = kWindowStart + cursorAt;
    s.inputEnd = kWindowStart + static_cast<int32_t>(text.size());
    s.match.matchedLength = matched;
  }

  // Emits cells into the back buffer as the executor's ring holds them.
  void emit(const std::string &text) {
    EngineState &s = state();
    for (const char c : text)
      s.backBuffer.push(static_cast<uint8_t>(c));
  }

  std::string queryStore(const char *name, uint32_t size, int32_t &result) {
    // The buffer starts full of '#' and is returned as text up to its first zero, so a query that
    // wrote no terminator would show up as trailing '#' characters.
    std::string buffer(size + 1, '#');
    result = VelQueryStore(handle(), name, buffer.data(), size);
    return buffer.c_str();
  }

private:
  VelTable table_;
  // Declared after table_ so that the registration ends before the table is destroyed.
  test::RegisteredTable registered_{&table_};
  int32_t nextFree_ = 0;
};

TEST_F(QueryState, StoreTextFitsItsBufferOrAnswersMinusOne) {
  setStore("a", 1000, cellsOf("abcdef"));
  setStore("empty", 999, {});
  setStore("zero", 998, {'a', 'b', 0, 'c'});
  // The size counts the terminating zero: "abcdef" needs 7, and with 6 only "abcde" is placed and
  // the answer is -1. An unknown name gives an empty text and 0, as an empty store does, and "A"
  // does not find "a". A zero cell ends the text, so "zero" gives two bytes.
  struct Case {
    const char *name;
    uint32_t size;
    const char *text;
    int32_t result;
  } cases[] = {
      {"a", 7, "abcdef", 6},  {"a", 100, "abcdef", 6}, {"a", 6, "abcde", -1}, {"a", 5, "abcd", -1},
      {"a", 1, "", -1},       {"empty", 1, "", 0},     {"empty", 10, "", 0},  {"A", 10, "", 0},
      {"nothing", 10, "", 0}, {"zero", 10, "ab", 2},
  };
  for (const Case &c : cases) {
    int32_t result = 0;
    EXPECT_EQ(queryStore(c.name, c.size, result), c.text) << c.name << " size " << c.size;
    EXPECT_EQ(result, c.result) << c.name << " size " << c.size;
  }
}

TEST_F(QueryState, StoreWithoutBufferRoomPlacesNothing) {
  setStore("a", 1000, cellsOf("x"));
  EXPECT_EQ(VelQueryStore(handle(), "a", nullptr, 10), -1);
  char untouched = '#';
  // With size 0 there is no room even for the terminator, so the byte must stay as it was. A null
  // name with room for one byte is different: it counts as a store not found, giving an empty text
  // and 0.
  EXPECT_EQ(VelQueryStore(handle(), "a", &untouched, 0), -1);
  EXPECT_EQ(untouched, '#');
  EXPECT_EQ(VelQueryStore(handle(), nullptr, &untouched, 1), 0);
  EXPECT_EQ(untouched, '\0');
}

// Watching a store must not change what the run outputs next.
TEST_F(QueryState, StoreQueryLeavesThePendingCapitalAlone) {
  setStore("a", 1000, cellsOf("word"));
  // Set before the query so that a query which used up the flag, as output might, would be
  // noticed.
  state().capitaliseNext = true;
  int32_t result = 0;
  EXPECT_EQ(queryStore("a", 10, result), "word");
  EXPECT_EQ(result, 4);
  EXPECT_TRUE(state().capitaliseNext);
}

TEST_F(QueryState, DoublebyteStoreGivesLeadBytesFirstAndWarnsBelowTheMinimums) {
  test::MessageBoxRecorder boxes;
  EngineState &s = state();
  s.doublebyte = true;
  s.leadMinimum = 0x81;
  s.trailMinimum = 0x40;
  // A cell holds a pair with the lead byte in its high half, so 0x82A0 comes out as 0x82 and then
  // 0xA0. Together with 'x' that is three bytes, which need a buffer of 4.
  setStore("good", 1000, {0x82A0, 'x'});
  // The lead byte 0x81 just meets its minimum, but the trail byte 0x30 is below 0x40, so this pair
  // alone causes the warning.
  setStore("low", 999, {0x8130});
  int32_t result = 0;
  EXPECT_EQ(queryStore("good", 4, result), "\x82\xA0x");
  EXPECT_EQ(result, 3);
  EXPECT_TRUE(boxes.boxes().empty());
  // A pair is cut between its bytes only when the second does not fit.
  EXPECT_EQ(queryStore("good", 2, result), "\x82");
  EXPECT_EQ(result, -1);
  EXPECT_EQ(queryStore("good", 1, result), "");
  EXPECT_EQ(result, -1);
  EXPECT_EQ(queryStore("low", 3, result), "\x81\x30");
  EXPECT_EQ(result, 2);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "Warning, doublebyte output no longer matches doublebyte criteria\n");
}

// Cancel in a query's message box cannot unwind through the host's debug
// callback: the query goes on as after OK.
TEST_F(QueryState, CancelOnAQueryWarningActsAsOk) {
  test::MessageBoxRecorder boxes(VEL_IDCANCEL);
  state().doublebyte = true;
  state().leadMinimum = 0x81;
  // Here the lead byte 0x80 is below the minimum 0x81. The 'y' after it shows that the query goes
  // on past the warning to the end of the store.
  setStore("low", 1000, {0x8030, 'y'});
  int32_t result = 0;
  EXPECT_EQ(queryStore("low", 10, result), "\x80\x30y");
  EXPECT_EQ(result, 3);
  EXPECT_EQ(boxes.boxes().size(), 1u);
}

// A store with a predefined kind shows that value while its own extent is empty. "written" has the
// date kind too, but its own cells take precedence.
TEST_F(QueryState, PredefinedStoresShowTheirValueUntilStoredInto) {
  setStore("date", 1000, {});
  setStore("time", 999, {});
  setStore("major", 998, {});
  setStore("minor", 997, {});
  setStore("written", 996, cellsOf("mine"));
  EngineState &s = state();
  s.predefinedStoreKind[1000] = CurrentDateStore;
  s.predefinedStoreKind[999] = CurrentTimeStore;
  s.predefinedStoreKind[998] = VersionMajorStore;
  s.predefinedStoreKind[997] = VersionMinorStore;
  s.predefinedStoreKind[996] = CurrentDateStore;
  int32_t result = 0;
  const std::string date = queryStore("date", 52, result);
  // Month, day and four-digit year with two slashes make 10 characters. Only the form is checked,
  // since the value depends on the day of the run.
  EXPECT_TRUE(std::regex_match(date, std::regex(R"((0[1-9]|1[0-2])/[0-3][0-9]/[0-9]{4})"))) << date;
  EXPECT_EQ(result, 10);
  const std::string time = queryStore("time", 52, result);
  // The seconds may begin with 6, which leaves room for a leap second.
  EXPECT_TRUE(std::regex_match(time, std::regex(R"([0-2][0-9]:[0-5][0-9]:[0-6][0-9])"))) << time;
  EXPECT_EQ(result, 8);
  EXPECT_EQ(queryStore("major", 52, result), "8");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(queryStore("minor", 52, result), "1.7");
  EXPECT_EQ(result, 3);
  // Unlike an ordinary store, a predefined value that is cut answers with the number of bytes
  // placed, here 2, and not with -1.
  EXPECT_EQ(queryStore("minor", 3, result), "1.");
  EXPECT_EQ(result, 2);
  EXPECT_EQ(queryStore("written", 52, result), "mine");
}

TEST_F(QueryState, SwitchesAnswerOneOnlyWhenNamedAndSet) {
  EngineState &s = state();
  s.names[Switches].entries.push_back({"on", 1000, 2});
  s.names[Switches].entries.push_back({"off", 999, 2});
  s.switches[1000] = 1;
  EXPECT_EQ(VelQuerySwitch(handle(), "on"), 1);
  EXPECT_EQ(VelQuerySwitch(handle(), "off"), 0);
  // Names are compared with their case, so "ON" does not find the switch "on". An unknown or null
  // name gives the same 0 as a switch that is off.
  EXPECT_EQ(VelQuerySwitch(handle(), "ON"), 0);
  EXPECT_EQ(VelQuerySwitch(handle(), "missing"), 0);
  EXPECT_EQ(VelQuerySwitch(handle(), nullptr), 0);
}

TEST_F(QueryState, InputIsTheMatchedTextThenTheInputAhead) {
  setInput("xabcdef", 4, 3); // abc just matched
  // The size leaves out the terminator, so size 6 holds all of "abcdef". The result counts only
  // the matched bytes placed, which tells the caller where the input ahead begins: 3 for "abc", or
  // 2 when the size cuts the match. The 'x' before the match is not shown, and a negative size
  // acts as 0.
  struct Case {
    int32_t size;
    const char *text;
    int32_t result;
  } cases[] = {{100, "abcdef", 3}, {6, "abcdef", 3}, {4, "abcd", 3},
               {2, "ab", 2},       {0, "", 0},       {-5, "", 0}};
  for (const Case &c : cases) {
    // The largest size is 100 and the terminator comes on top of it, so the buffer must hold at
    // least 101 bytes.
    std::string buffer(108, '#');
    EXPECT_EQ(VelQueryInput(handle(), buffer.data(), c.size), c.result) << c.size;
    EXPECT_STREQ(buffer.c_str(), c.text) << c.size;
  }
}

TEST_F(QueryState, InputPrefersTheMatchCopyAndShowsLineEndsAsCrLf) {
  setInput("a\rb", 0, 0);
  EngineState &s = state();
  s.inputWindow[kWindowStart + 1] = 13;
  // A valid copy of the match replaces the matched cells of the window. Its two cells become
  // "m\r\n", which gives the result 3, and the text from the cursor follows.
  s.matchedText = {'m', 13};
  s.matchedTextValid = true;
  char buffer[32];
  EXPECT_EQ(VelQueryInput(handle(), buffer, 31), 3);
  EXPECT_STREQ(buffer, "m\r\na\r\nb");
  // A line end is not cut between its two bytes.
  EXPECT_EQ(VelQueryInput(handle(), buffer, 5), 3);
  EXPECT_STREQ(buffer, "m\r\na");
}

TEST_F(QueryState, OutputGivesTheNewestBytesNotYetPassedOn) {
  const std::string out = "abcdefghijklmnopqrstuvwxy"; // 25 bytes
  EngineState &s = state();
  // Equal positions mean that nothing is waiting. Starting five slots before the end puts "abcde"
  // in the last slots and the other 20 bytes at the start of the ring.
  s.backBuffer.setPositions(kBackBufferCells - 5, kBackBufferCells - 5); // the ring wraps inside
  emit(out);
  char buffer[64];
  // When the size is too small the oldest bytes are dropped: 10 of the 25 leaves 'p' to 'y'.
  EXPECT_EQ(VelQueryOutput(handle(), buffer, 10), 10);
  EXPECT_STREQ(buffer, "pqrstuvwxy");
  EXPECT_EQ(VelQueryOutput(handle(), buffer, 63), 25);
  EXPECT_EQ(std::string(buffer), out);
  // A size of 0 still writes the terminator, so the buffer needs one byte more than the size
  // passed.
  EXPECT_EQ(VelQueryOutput(handle(), buffer, 0), 0);
  EXPECT_STREQ(buffer, "");
}

TEST_F(QueryState, OutputShowsDoublebyteCellsAndLineEnds) {
  EngineState &s = state();
  s.doublebyte = true;
  s.backBuffer.setSlot(0, 0x82A0);
  s.backBuffer.setSlot(1, 13);
  // The first position is where the next cell goes and the second is how far output has been
  // passed on, so cells 0 and 1 are waiting. The pair gives two bytes and the 13 becomes CR LF,
  // four in all.
  s.backBuffer.setPositions(2, 0);
  char buffer[16];
  EXPECT_EQ(VelQueryOutput(handle(), buffer, 15), 4);
  EXPECT_STREQ(buffer, "\x82\xA0\r\n");
}

TEST_F(QueryState, ActiveGroupsBeforeTheBeginSectionAndAfter) {
  EngineState &s = state();
  s.names[Groups].entries.push_back({"main", 1000, 2});
  s.names[Groups].entries.push_back({"sub", 999, 2});
  char buffer[64];
  EXPECT_EQ(VelGetActiveGroups(handle(), buffer, sizeof buffer), 15);
  EXPECT_STREQ(buffer, "begin statement");
  // The text has 15 characters and this size includes the terminator, so 15 is one too few.
  EXPECT_EQ(VelGetActiveGroups(handle(), buffer, 15), -1);
  s.begun = true;
  s.activeGroups[0] = 1000;
  s.activeGroups[1] = 999;
  s.activeGroups[2] = 7; // a group without a name shows its number
  s.activeGroupCount = 3;
  // Each group is written with a space after it: 5 + 4 + 2 = 11 bytes, or 12 with the terminator.
  // A group that does not fit is skipped and the later ones are still tried. With size 9, "main "
  // fits, "sub " would need 10, and "7 " needs only 8, so the text is "main 7 ". Leaving out any
  // group makes the answer -1.
  struct Case {
    uint32_t size;
    const char *text;
    int32_t result;
  } cases[] = {{64, "main sub 7 ", 11},
               {12, "main sub 7 ", 11},
               {11, "main sub ", -1},
               {10, "main sub ", -1},
               {9, "main 7 ", -1},
               {4, "7 ", -1},
               {2, "", -1}};
  for (const Case &c : cases) {
    EXPECT_EQ(VelGetActiveGroups(handle(), buffer, c.size), c.result) << c.size;
    EXPECT_STREQ(buffer, c.text) << c.size;
  }
  // No active groups after the begin section is a valid state and gives an empty text with 0, not
  // -1.
  s.activeGroupCount = 0;
  EXPECT_EQ(VelGetActiveGroups(handle(), buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

TEST_F(QueryState, ActiveStoreByNameNumberOrNone) {
  EngineState &s = state();
  s.names[Stores].entries.push_back({"target", 1000, 2});
  char buffer[16];
  // No active store has been set yet, and that is reported as the word "none", not as an empty
  // text.
  EXPECT_EQ(VelGetActiveStore(handle(), buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "none");
  s.activeStore = 1000;
  EXPECT_EQ(VelGetActiveStore(handle(), buffer, sizeof buffer), 6);
  EXPECT_STREQ(buffer, "target");
  // A name that is too long is cut to the room left beside the terminator, and the answer is the
  // number of characters placed, not -1.
  EXPECT_EQ(VelGetActiveStore(handle(), buffer, 4), 3);
  EXPECT_STREQ(buffer, "tar");
  // No name is registered for store 12, so its number is given as text.
  s.activeStore = 12;
  EXPECT_EQ(VelGetActiveStore(handle(), buffer, sizeof buffer), 2);
  EXPECT_STREQ(buffer, "12");
}

TEST(QueryWithoutState, AnswersAsForNothingFound) {
  // The null handles below must meet no current state, which relies on the fixtures above clearing
  // theirs in TearDown.
  ASSERT_EQ(workingState(), nullptr);
  // The '#' shows that the first query really writes an empty text.
  char buffer[32] = "#";
  EXPECT_EQ(VelQueryStore(nullptr, "a", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(VelQuerySwitch(nullptr, "a"), 0);
  EXPECT_EQ(VelQueryInput(nullptr, buffer, 31), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(VelQueryOutput(nullptr, buffer, 31), 0);
  EXPECT_EQ(VelGetActiveGroups(nullptr, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  // Even with no state the answer is "none", the same as for a state without an active store.
  EXPECT_EQ(VelGetActiveStore(nullptr, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "none");
}

} // namespace
} // namespace vel
