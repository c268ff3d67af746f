// Helpers shared by the tests: capturing the engine's message boxes, and
// hand-built tables that the engine takes as loaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velora.h"

namespace vel::test {

struct MessageBox {
  std::string text;
  std::string caption;
  int32_t style;
};

// Installs a message box handler for its lifetime that records every box
// and gives `answer` (VEL_IDOK or VEL_IDCANCEL) to each.
class MessageBoxRecorder {
public:
  explicit MessageBoxRecorder(int32_t answer = VEL_IDOK);
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder &) = delete;
  MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

  void setAnswer(int32_t answer);
  const std::vector<MessageBox> &boxes() const;
  // The texts of all boxes, one after another.
  std::string allText() const;
  void clear();
};

// An input filter that hands out `text` in pieces of at most `piece` bytes.
// setFilterInput() starts it over; the text must outlive the run.
void setFilterInput(const std::string &text, int32_t piece);
int32_t giveFilterInput(char *buffer, int32_t size, int32_t *data);

// Makes a hand-built table count as loaded, as a load call makes its own,
// for the helper's lifetime (unless it has been unloaded meanwhile).
class RegisteredTable {
public:
  explicit RegisteredTable(TableHandle table);
  ~RegisteredTable();
  RegisteredTable(const RegisteredTable &) = delete;
  RegisteredTable &operator=(const RegisteredTable &) = delete;

private:
  TableHandle table_;
};

} // namespace vel::test
