/*
 * Loads a table from text, runs input through it and collects the messages it reports. The
 * constructor points a per-thread recorder at the object's own list, and the destructor clears it,
 * so only one object at a time can record on a thread.
 */
#include "query_table_run.h"

#include <gtest/gtest.h>

#include "table/report.h"

namespace vel::test {
namespace {

thread_local std::vector<Report> *recording = nullptr;

intptr_t recordReport(uint16_t message, uint16_t, intptr_t argument, int32_t *) {
  // The text is formatted at once, while the argument that belongs to the message is at hand.
  if (recording)
    recording->push_back({message, formatMessage(message, argument)});
  return 0;
}

} // namespace

TableRun::TableRun(const std::string &tableText) {
  const int32_t loaded = VelLoadTableFromBuffer(tableText.c_str(), &handle_);
  EXPECT_GE(loaded, 0) << boxes.allText();
  EXPECT_NE(handle_, nullptr);
  recording = &reports_;
  if (handle_)
    VelSetErrorCallBack(handle_, recordReport);
}

TableRun::~TableRun() {
  if (handle_)
    VelUnloadTable(handle_);
  recording = nullptr;
}

// A run of the push way with the whole input as the last input, so that
// a first run keeps the predefined stores that reinitialisation clears.
std::string TableRun::process(const std::string &input, int32_t *result) {
  if (ran_)
    VelReinitializeTable(handle_);
  ran_ = true;
  std::string output;
  const char *data = input.data();
  int32_t length = static_cast<int32_t>(input.size());
  int32_t step = 0;
  // The input is given only in the first call; later rounds pass none and fetch the waiting output
  // until the result is no longer 2. A failed step adds nothing, but earlier output is still
  // returned.
  do {
    char buffer[4096];
    int32_t got = sizeof buffer;
    step = VelMultiProcessBuffer(handle_, data, length, 1, buffer, &got);
    if (step >= 0)
      output.append(buffer, got);
    data = nullptr;
    length = 0;
  } while (step == 2);
  if (result)
    *result = step < 0 ? -1 : 0;
  return output;
}

std::vector<int> TableRun::reportNumbers() const {
  std::vector<int> numbers;
  for (const Report &r : reports_)
    numbers.push_back(r.number);
  return numbers;
}

} // namespace vel::test
