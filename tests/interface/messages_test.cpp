// The message catalogue, formatting by argument kind and report() through
// the error callback or the message box.
#include <gtest/gtest.h>

#include "base/engine_abort.h"
#include "interface/api_guard.h"
#include "interface/table_handle.h"
#include "table/report.h"
#include "test_support.h"

namespace vel {
namespace {

TEST(MessageCatalogue, HasEveryNumberInOrderWithItsKindAndClass) {
  // Each entry must sit at the index equal to its own number, since messageEntry() is asked by
  // number.
  for (int n = 0; n < kMessageCount; ++n)
    EXPECT_EQ(messageEntry(n).number, n);
  EXPECT_EQ(messageEntry(13).kind, MessageKind::None);
  EXPECT_EQ(messageEntry(13).messageClass, MessageClass::Notice);
  EXPECT_EQ(messageEntry(19).kind, MessageKind::TwoTexts);
  EXPECT_EQ(messageEntry(20).kind, MessageKind::TextCharText);
  EXPECT_EQ(messageEntry(4).kind, MessageKind::Text);
  EXPECT_EQ(messageEntry(83).kind, MessageKind::Number);
  EXPECT_EQ(messageEntry(83).messageClass, MessageClass::Error);
  EXPECT_STREQ(messageEntry(121).text,
               "VelMulti{rocessBuffer had DLL failure getting segment address to data for "
               "calling task!\n");
}

TEST(MessageFormatting, EachArgumentKind) {
  // The order of the two texts matters: message 19 prints the first as the cause and the second as
  // the group, and message 22 prints them as input and output.
  const TextPair arithmetic{"division by zero", "main"};
  const TextCharText operands{"12", '/', "0"};
  const TextPair compileError{"'a' > zz\n       ^", "Unrecognized keyword"};
  // The argument is one integer that carries a number, the address of a text or the address of a
  // struct, and the message's kind decides how it is read. A row must therefore pass what its kind
  // expects, and the object pointed to must live until formatMessage() returns. Message 7 takes no
  // argument and yields a single percent sign.
  struct Case {
    int number;
    intptr_t argument;
    const char *expected;
  } cases[] = {
      {4, reinterpret_cast<intptr_t>("total"), "Storage overflow of store total\n"},
      {19, reinterpret_cast<intptr_t>(&arithmetic), "Arithmetic: division by zero in group main\n"},
      {20, reinterpret_cast<intptr_t>(&operands), "12 / 0\n"},
      {53, reinterpret_cast<intptr_t>(&compileError),
       "'a' > zz\n       ^\n?VEL-F-Unrecognized keyword\n"},
      {83, 12,
       "VelProcessBuffer was passed output buffer of only 12 bytes, more needed!\n"
       "Rerun with larger output buffer!\n"},
      {37, -5, "Only -5 bytes available to be allocated.  More is needed!\n"},
      {7, 0, "100% complete\n"},
      {22, reinterpret_cast<intptr_t>(&arithmetic),
       "Wildcard mismatch between input \"division by zero\" and output \"main\"\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(formatMessage(c.number, c.argument), c.expected) << "message " << c.number;
}

TEST(MessageFormatting, LongTextsAreKeptWhole) {
  // At 600 characters the name would be cut by a formatter that used a small fixed buffer.
  const std::string name(600, 'n');
  const std::string text = formatMessage(55, reinterpret_cast<intptr_t>(name.c_str()));
  EXPECT_EQ(text, "Change table " + name + " not found.\n");
}

// A working state of its own for the duration of a test.
class ReportTest : public ::testing::Test {
protected:
  // report() looks for its callback in the current working state, so the table's state is made
  // current first. TearDown clears it again because ReportWithoutState expects that there is none.
  void SetUp() override { makeCurrent(&table_.state, &table_); }
  void TearDown() override { clearWorkingState(&table_); }
  VelTable table_;
  // Declared after table_, so it is built after the table and destroyed before it; the
  // registration does not outlive the table it points to.
  test::RegisteredTable registered_{&table_};
};

struct CallbackRecord {
  uint16_t message;
  uint16_t extra;
  intptr_t argument;
  int32_t *data;
};
// The callback is a plain function with no context of its own, so it leaves its calls here. A test
// has to clear the list before using it.
thread_local std::vector<CallbackRecord> callbackCalls;

intptr_t recordCallback(uint16_t message, uint16_t extra, intptr_t argument, int32_t *data) {
  callbackCalls.push_back({message, extra, argument, data});
  // An arbitrary value that the test can recognise when report() hands it back.
  return 77;
}

TEST_F(ReportTest, GoesToTheErrorCallbackWithNumberExtraArgumentAndDataWord) {
  test::MessageBoxRecorder boxes;
  callbackCalls.clear();
  table_.state.errorCallback = recordCallback;
  const char *name = "total";
  EXPECT_EQ(report(13), 77);
  EXPECT_EQ(report(4, name), 77);
  ASSERT_EQ(callbackCalls.size(), 2u);
  EXPECT_EQ(callbackCalls[0].message, 13);
  // Without an argument, both the extra word and the argument arrive as 0.
  EXPECT_EQ(callbackCalls[0].extra, 0);
  EXPECT_EQ(callbackCalls[0].argument, 0);
  EXPECT_EQ(callbackCalls[0].data, &table_.state.errorCallbackData);
  // This compares addresses, not characters: the callback receives the caller's own pointer.
  EXPECT_EQ(reinterpret_cast<const char *>(callbackCalls[1].argument), name);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ReportTest, WithoutCallbackShowsABoxWithCaptionAndIcon) {
  test::MessageBoxRecorder boxes;
  report(2, "sub");
  report(82);
  // Message 2 is shown with the information icon and message 82 with the error icon, while the
  // buttons are the same for both.
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, "Warning, group sub excluded but not active\n");
  EXPECT_EQ(boxes.boxes()[0].caption, "VEL - Velora");
  EXPECT_EQ(boxes.boxes()[0].style, VEL_MB_OKCANCEL | VEL_MB_ICONINFORMATION);
  EXPECT_EQ(boxes.boxes()[1].style, VEL_MB_OKCANCEL | VEL_MB_ICONERROR);
}

TEST_F(ReportTest, CancelAbortsOnlyWhenAnAbortFrameIsSet) {
  test::MessageBoxRecorder boxes(VEL_IDCANCEL);
  EXPECT_NO_THROW(report(2, "sub")); // an argument check before any frame
  bool wentOn = false;
  // With an AbortFrame in place, Cancel leaves the body from inside report(), and guardedCall()
  // answers with its first argument, -1. wentOn stays false because the line after report() is not
  // reached.
  const int32_t result = guardedCall(-1, [&] {
    AbortFrame frame;
    report(2, "sub");
    wentOn = true;
    return 0;
  });
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(wentOn);
  boxes.setAnswer(VEL_IDOK);
  // With OK, report() returns normally and the body's own 0 becomes the result.
  EXPECT_EQ(guardedCall(-1,
                        [&] {
                          AbortFrame frame;
                          report(2, "sub");
                          return 0;
                        }),
            0);
}

TEST(ReportWithoutState, UsesTheMessageBox) {
  test::MessageBoxRecorder boxes;
  // This holds only if the tests run before it on this thread have cleared their working state.
  ASSERT_EQ(workingState(), nullptr);
  report(73);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "VelUnloadTable was passed NULL handle.  Call VEL with valid handle!\n");
}

} // namespace
} // namespace vel
