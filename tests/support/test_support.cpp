#include "test_support.h"

namespace vel::test {
namespace {

thread_local std::vector<MessageBox> recorded;
thread_local int32_t currentAnswer = VEL_IDOK;

int32_t recordBox(const char *text, const char *caption, int32_t style) {
  recorded.push_back({text ? text : "", caption ? caption : "", style});
  return currentAnswer;
}

} // namespace

MessageBoxRecorder::MessageBoxRecorder(int32_t answer) {
  recorded.clear();
  currentAnswer = answer;
  VelSetMessageBoxHandler(recordBox);
}

MessageBoxRecorder::~MessageBoxRecorder() {
  VelSetMessageBoxHandler(nullptr);
  recorded.clear();
}

void MessageBoxRecorder::setAnswer(int32_t answer) { currentAnswer = answer; }

const std::vector<MessageBox> &MessageBoxRecorder::boxes() const { return recorded; }

std::string MessageBoxRecorder::allText() const {
  std::string all;
  for (const MessageBox &box : recorded)
    all += box.text;
  return all;
}

void MessageBoxRecorder::clear() { recorded.clear(); }

} // namespace vel::test
