// The engine's fixed limits met head on: 10,000 do calls nested past the
// 10 levels the do stack holds, every store grown until the store area is
// full, and more groups made active than the 25 the list holds. Each limit
// is reported with its catalogue message and the run goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hostile_run.h"
#include "interface/table_handle.h"

namespace vel::test {
namespace {

// A define that calls itself without end is called 10,000 times: each call
// nests 10 levels deep, then the eleventh level is refused with message 42.
TEST(Limits, TenThousandNestedDoCalls) {
  HostileTable table("begin > begin 'x' do(r) incr(n) ifneq(n) '10000' repeat endif end\n"
                     "define(r) > 'y' do(r)\n'q' > 'Q'\n");
  ASSERT_NE(table.handle(), nullptr);
  std::string expected;
  for (int i = 0; i < 10000; ++i)
    expected += "x" + std::string(10, 'y');
  const WayRun run = runWay(table, "q", Way::OneShot);
  ASSERT_TRUE(run.succeeded);
  EXPECT_TRUE(run.output == expected + "Q") << run.output.size() << " bytes";
  EXPECT_EQ(countReported(42), 10000);
  for (const Reported &r : run.messages)
    if (r.number != 42)
      ADD_FAILURE() << r.number << ": " << r.text;
  EXPECT_EQ(run.messages.front().text, "?VEL-E-Do nested deeper than 10\n");
  EXPECT_EQ(table.handle()->state.doDepth, 0);
}

// Each of the 1000 stores in turn is given 2,100 cells, more than the
// store area holds for all of them: the stores that no longer fit report
// message 4 once each (every store command allows one report) and keep
// what fitted; all the others keep their cells.
TEST(Limits, EveryStoreGrownUntilTheStoreAreaIsFull) {
  std::string text = "begin > c fill every store\n";
  for (int k = 1; k <= 1000; ++k)
    text += "  store(" + std::to_string(k) + ") do(fill)\n";
  text += "  endstore\n";
  text += "define(fill) > do(hundred) do(hundred) do(hundred) do(hundred) do(hundred) do(hundred)"
          " do(hundred) do(hundred) do(hundred) do(hundred) do(hundred) do(hundred) do(hundred)"
          " do(hundred) do(hundred) do(hundred) do(hundred) do(hundred) do(hundred) do(hundred)"
          " do(hundred)\n";
  text += "define(hundred) > '" + std::string(100, 'x') + "'\n";
  text += "'q' > out(1) len(999) ' ' len(1000)\n";
  HostileTable table(text);
  ASSERT_NE(table.handle(), nullptr);

  const WayRun run = runWay(table, "q", Way::Pull);
  ASSERT_TRUE(run.succeeded);
  const EngineState &s = table.handle()->state;
  const int32_t used = s.storeBegin[1001];
  EXPECT_GE(used + 11, static_cast<int32_t>(s.storeArea.size())) << "the store area is full";

  int fullStores = 0;
  for (int k = 1; k <= 1000; ++k) {
    const int32_t cells = s.storeEnd[k] - s.storeBegin[k];
    ASSERT_LE(cells, 2100) << "store " << k;
    ASSERT_LE(s.storeBegin[k], s.storeEnd[k]);
    ASSERT_LE(s.storeEnd[k], s.storeBegin[k + 1]);
    if (cells == 2100)
      ++fullStores;
  }
  const int overflowing = 1000 - fullStores;
  EXPECT_GT(overflowing, 0);
  EXPECT_EQ(countReported(4), overflowing);
  for (const Reported &r : run.messages) {
    ASSERT_EQ(r.number, 4) << r.text;
    EXPECT_EQ(r.text.rfind("Storage overflow of store ", 0), 0u) << r.text;
  }
  EXPECT_EQ(run.messages.back().text, "Storage overflow of store 1000\n");
  // A full area still gives its stores out, and their lengths.
  const std::string storeOne(2100, 'x');
  EXPECT_EQ(run.output.substr(0, 2100), storeOne);
  EXPECT_EQ(run.output.substr(2100), std::to_string(s.storeEnd[999] - s.storeBegin[999]) + " " +
                                         std::to_string(s.storeEnd[1000] - s.storeBegin[1000]));

  char buffer[2101];
  EXPECT_EQ(VelQueryStore(table, "5", buffer, sizeof buffer), 2100);
  EXPECT_EQ(VelQueryStore(table, "5", buffer, 10), -1);
  // Reinitialising empties every store again.
  ASSERT_EQ(VelReinitializeTable(table), 0);
  EXPECT_EQ(VelQueryStore(table, "5", buffer, sizeof buffer), 0);
}

std::string groupNames(int from, int to) {
  std::string names;
  for (int g = from; g <= to; ++g)
    names += (g > from ? "," : "") + std::string("g") + std::to_string(g);
  return names;
}

// 26 groups, group gK changing the K-th letter to upper case.
std::string letterGroups(const std::string &begin) {
  std::string text = "begin > " + begin + "\n";
  for (int g = 1; g <= 26; ++g) {
    const char letter = static_cast<char>('a' + g - 1);
    text += "group(g" + std::to_string(g) + ")\n'" + letter + "' > '" +
            static_cast<char>(letter - 32) + "'\n";
  }
  return text;
}

TEST(Limits, MoreThanTwentyFiveGroupsActive) {
  struct Case {
    const char *name;
    std::string begin;
    std::string output;
    int refused; // incl commands refused with message 5
  } const cases[] = {
      {"use naming 26", "use(" + groupNames(1, 26) + ")", "ABCDEFGHIJKLMNOPQRSTUVWXYz", 1},
      {"incl of a 26th", "use(" + groupNames(2, 26) + ") incl(g1)", "aBCDEFGHIJKLMNOPQRSTUVWXYZ",
       1},
      // Group 1, empty, is active from the start and takes one place.
      {"incl added to group 1", "incl(" + groupNames(1, 26) + ")", "ABCDEFGHIJKLMNOPQRSTUVWXyz", 2},
  };
  for (const auto &c : cases) {
    HostileTable table(letterGroups(c.begin));
    ASSERT_NE(table.handle(), nullptr) << c.name;
    const WayRun run = runWay(table, "abcdefghijklmnopqrstuvwxyz", Way::OneShot);
    ASSERT_TRUE(run.succeeded) << c.name;
    EXPECT_EQ(run.output, c.output) << c.name;
    EXPECT_EQ(countReported(5), c.refused) << c.name;
    EXPECT_EQ(run.messages.size(), static_cast<size_t>(c.refused)) << c.name;
    EXPECT_EQ(run.messages.front().text, "?VEL-E-Use of more than 25 groups\n") << c.name;
  }
}

thread_local std::string activeAtMatch;

int32_t captureActiveGroups(TableHandle handle, int32_t) {
  char names[512];
  const int32_t length = VelGetActiveGroups(handle, names, sizeof names);
  activeAtMatch.assign(names, length > 0 ? static_cast<size_t>(length) : 0);
  return 1;
}

// With 25 groups active, moving one of them to the end needs no room.
TEST(Limits, TwentyFiveGroupsReordered) {
  HostileTable table(letterGroups("use(" + groupNames(1, 25) + ") incl(g1) excl(g2) incl(g26)"));
  ASSERT_NE(table.handle(), nullptr);
  const WayRun run = runWay(table, "abz", Way::OneShot);
  ASSERT_TRUE(run.succeeded);
  EXPECT_EQ(run.output, "AbZ");
  EXPECT_TRUE(run.messages.empty());
  // The list as the match of z sees it: 25 names, g1 and g26 last.
  ASSERT_EQ(VelSetDebugCallbacks(table, captureActiveGroups, nullptr), 0);
  ASSERT_EQ(runWay(table, "z", Way::OneShot).output, "Z");
  ASSERT_GT(activeAtMatch.size(), 8u);
  EXPECT_EQ(activeAtMatch.substr(0, 3), "g3 ");
  EXPECT_EQ(activeAtMatch.substr(activeAtMatch.size() - 7), "g1 g26 ");
  EXPECT_EQ(std::count(activeAtMatch.begin(), activeAtMatch.end(), ' '), 25);
}

} // namespace
} // namespace vel::test
