// A run depends on its table, its input and its calls, never on what an
// earlier run of the same handle did: each VelProcessBuffer call starts
// afresh, so two calls with the same input report the same messages.
#include <gtest/gtest.h>

#include "hostile_run.h"

namespace vel::test {
namespace {

std::vector<std::string> texts(const std::vector<Reported> &messages) {
  std::vector<std::string> all;
  for (const Reported &m : messages)
    all.push_back(std::to_string(m.number) + ": " + m.text);
  return all;
}

// Messages of the begin section name the group of the last match; a run
// that has not matched yet has none, whatever the run before it matched.
TEST(RunHistory, BeginSectionMessagesDoNotNameTheLastRunsGroup) {
  HostileTable table("begin > store(x) 'q' endstore add(x) '1'\ngroup(main)\n'a' > 'b'\n");
  ASSERT_NE(table.handle(), nullptr);
  const WayRun first = runWay(table, "a", Way::OneShot);
  const WayRun second = runWay(table, "a", Way::OneShot);
  EXPECT_TRUE(first.succeeded && second.succeeded);
  EXPECT_EQ(first.output, "b");
  EXPECT_EQ(second.output, "b");
  EXPECT_EQ(texts(first.messages), texts(second.messages));
}

} // namespace
} // namespace vel::test
