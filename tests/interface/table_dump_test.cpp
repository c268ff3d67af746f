// disassembleTable(), the tool's way to the disassembly of a loaded table:
// the handle is checked like an exported call's, so a pointer that is no
// loaded table, or a table a call is working on, gives no text.
#include <gtest/gtest.h>

#include <string>

#include "interface/table_dump.h"
#include "interface/table_handle.h"
#include "table/table_listing.h"
#include "test_support.h"

namespace vel {
namespace {

TEST(TableDump, GivesTheDisassemblyOfALoadedTable) {
  TableHandle handle = nullptr;
  ASSERT_EQ(VelLoadTableFromBuffer("group(main)\n'ab' > 'x' dup\n", &handle), 0);
  std::string text;
  EXPECT_TRUE(disassembleTable(handle, text));
  EXPECT_EQ(text, disassemble(handle->state));
  EXPECT_NE(text.find("group main:"), std::string::npos) << text;
  EXPECT_EQ(VelUnloadTable(handle), 0);
}

TEST(TableDump, RefusesANullAndAnUnloadedHandleLeavingTheTextAlone) {
  test::MessageBoxRecorder boxes;
  VelTable neverLoaded;
  TableHandle unloaded = nullptr;
  ASSERT_EQ(VelLoadTableFromBuffer("'a' > 'b'\n", &unloaded), 0);
  ASSERT_EQ(VelUnloadTable(unloaded), 0);
  for (TableHandle handle : {static_cast<TableHandle>(nullptr), &neverLoaded, unloaded}) {
    std::string text = "kept";
    EXPECT_FALSE(disassembleTable(handle, text));
    EXPECT_EQ(text, "kept");
  }
}

// Inside a run's match callback the table is in use.
thread_local bool dumpedInUse = true;
int32_t dumpFromMatch(TableHandle handle, int32_t) {
  std::string text;
  dumpedInUse = disassembleTable(handle, text);
  return 1;
}

TEST(TableDump, RefusesATableACallIsWorkingOn) {
  test::MessageBoxRecorder boxes;
  TableHandle handle = nullptr;
  ASSERT_EQ(VelLoadTableFromBuffer("'a' > 'b'\n", &handle), 0);
  ASSERT_EQ(VelSetDebugCallbacks(handle, dumpFromMatch, nullptr), 0);
  char output[16];
  int32_t length = sizeof output;
  ASSERT_EQ(VelProcessBuffer(handle, "a", 1, output, &length), 0);
  EXPECT_FALSE(dumpedInUse);
  EXPECT_EQ(VelUnloadTable(handle), 0);
}

} // namespace
} // namespace vel
