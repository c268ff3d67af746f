/*
 * Backs the test helpers with per-thread state, because the message box handler and the filter
 * callback are plain functions that carry no object. A recorder resets that state and installs the
 * handler, which then appends boxes and returns the current answer. Filter input must be set
 * before the callback first runs on the same thread.
 */
#include "test_support.h"

#include <algorithm>

#include "table/handle_registry.h"

namespace vel::test {
namespace {

thread_local std::vector<MessageBox> recorded;
thread_local int32_t currentAnswer = VEL_IDOK;

struct FilterInput {
  const std::string *text = nullptr;
  size_t offset = 0;
  int32_t piece = 1024;
};
thread_local FilterInput filterInput;

int32_t recordBox(const char *text, const char *caption, int32_t style) {
  recorded.push_back({text ? text : "", caption ? caption : "", style});
  return currentAnswer;
}

} // namespace

// Recorders share one list, so a second one wipes the first's boxes, and its destructor removes
// the handler for both.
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

void setFilterInput(const std::string &text, int32_t piece) { filterInput = {&text, 0, piece}; }

// Returns the smallest of bytes left, buffer size and piece: 2500 bytes with piece 1024 and a
// 4096-byte buffer give 1024, 1024, 452, then 0 from there on.
int32_t giveFilterInput(char *buffer, int32_t size, int32_t *) {
  const size_t left = filterInput.text->size() - filterInput.offset;
  const size_t n =
      std::min({left, static_cast<size_t>(size), static_cast<size_t>(filterInput.piece)});
  std::copy_n(filterInput.text->data() + filterInput.offset, n, buffer);
  filterInput.offset += n;
  return static_cast<int32_t>(n);
}

RegisteredTable::RegisteredTable(TableHandle table) : table_(table) { registerHandle(table); }

RegisteredTable::~RegisteredTable() {
  if (!isLoaded(table_))
    return;
  HandleClaim claim(table_);
  claim.unregister();
}

} // namespace vel::test
