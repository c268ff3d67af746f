// Running table texts through the exported calls for the arithmetic, query
// and file tests: a loaded table whose reports are recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "test_support.h"
#include "velora.h"

namespace vel::test {

struct Report {
  int number;
  std::string text; // the message formatted with its argument
};

// Loads a table text (the test fails when it does not load) and records
// every report of its runs through an error callback. Message boxes of the
// load itself are recorded by `boxes`.
class TableRun {
public:
  explicit TableRun(const std::string &tableText);
  ~TableRun();
  TableRun(const TableRun &) = delete;
  TableRun &operator=(const TableRun &) = delete;

  TableHandle handle() const { return handle_; }
  // The output of one run over `input` (the table reinitialised first when
  // it has run before); 0 or -1 in `result` when given.
  std::string process(const std::string &input, int32_t *result = nullptr);
  const std::vector<Report> &reports() const { return reports_; }
  std::vector<int> reportNumbers() const;
  void clearReports() { reports_.clear(); }

  MessageBoxRecorder boxes;

private:
  TableHandle handle_ = nullptr;
  bool ran_ = false;
  std::vector<Report> reports_;
};

} // namespace vel::test
