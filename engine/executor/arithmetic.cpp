// Stores read as numbers. A number here is an optional sign and at most ten
// decimal digits, the largest magnitude 1,999,999,999; the empty text is 0.
// Counters (incr, decr) work on the text digit by digit; add, sub, mul, div
// and mod work on values and report failures with ArithmeticError, ArithmeticOperands and
// StoreUnchanged; comparisons are numeric when both sides are numbers, else by cells.
#include "executor/arithmetic.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "executor/output.h"
#include "executor/progress.h"
#include "executor/stores.h"
#include "instructions/code_reader.h"
#include "table/engine_state.h"
#include "table/name_lists.h"
#include "table/report.h"

namespace vel {
namespace {

constexpr int64_t kNumericLimit = 1999999999;
constexpr size_t kMessageTextLength = 19;

enum class OperandKind { Number, NonNumber, TooBig };

struct Operand {
  OperandKind kind = OperandKind::Number;
  int64_t value = 0;
  std::vector<Cell> cells;
};

// The reasons ArithmeticError names.
constexpr const char *kNonNumber = "non-number";
constexpr const char *kTooBig = "number greater than 2,000,000,000";
constexpr const char *kOverflow = "overflow";
constexpr const char *kDivideByZero = "divide by zero";
constexpr const char *kEmptyStoreText = "an empty store";

bool isDigit(Cell c) { return c >= '0' && c <= '9'; }

// The cells of a store for writing in place (decr).
std::span<Cell> mutableStoreCells(EngineState &s, int32_t store) {
  return writableStoreCells(s, store);
}

// Reads a text as a number (readOperand).
Operand readNumber(EngineState &s, std::span<const Cell> cells) {
  progressCharge(s, cells.size());
  Operand operand;
  operand.cells.assign(cells.begin(), cells.end());
  if (cells.empty())
    return operand;
  size_t first = 0;
  bool negative = false;
  if (cells[0] == '+' || cells[0] == '-') {
    negative = cells[0] == '-';
    first = 1;
  }
  if (first == cells.size()) {
    operand.kind = OperandKind::NonNumber;
    return operand;
  }
  if (!std::all_of(cells.begin() + first, cells.end(), isDigit)) {
    operand.kind = OperandKind::NonNumber;
    return operand;
  }
  const size_t digits = cells.size() - first;
  if (digits > 10 || (digits == 10 && cells[first] > '1')) {
    operand.kind = OperandKind::TooBig;
    return operand;
  }
  int64_t value = 0;
  for (size_t i = first; i < cells.size(); ++i)
    value = value * 10 + (cells[i] - '0');
  operand.value = negative ? -value : value;
  return operand;
}

// The second operand at `pos`: cont(t), or a literal of character words in
// which a high-byte prefix and its word stand for one cell. Moves `pos`
// past it.
std::vector<Cell> operandCells(EngineState &s, int32_t &pos) {
  if (codeAt(s, pos) == word(Command::Cont)) {
    const std::span<const Cell> cells = storeCells(s, codeAt(s, pos + 1));
    pos += 2;
    progressCharge(s, cells.size());
    return std::vector<Cell>(cells.begin(), cells.end());
  }
  std::vector<Cell> cells;
  for (;;) {
    const CodeWord w = codeAt(s, pos);
    if (w >= 0) {
      cells.push_back(static_cast<Cell>(w));
      ++pos;
    } else if (w == word(Command::HighBytePrefix)) {
      cells.push_back(static_cast<Cell>(static_cast<Cell>(codeAt(s, pos + 1)) + 0x8000));
      pos += 2;
    } else {
      return cells;
    }
  }
}

// Up to 19 bytes of a text for messages; a double-byte cell gives its lead
// byte and its second byte.
std::string messageText(std::span<const Cell> cells) {
  std::string text;
  for (const Cell cell : cells) {
    if (text.size() >= kMessageTextLength)
      break;
    if (cell >= 256)
      text += static_cast<char>(cell >> 8);
    text += static_cast<char>(cell & 0xFF);
  }
  if (text.size() > kMessageTextLength)
    text.resize(kMessageTextLength);
  return text;
}

char operatorCharacter(Command command) {
  switch (command) {
  case Command::Add:
    return '+';
  case Command::Sub:
    return '-';
  case Command::Mul:
    return '*';
  case Command::Div:
    return '/';
  default:
    return '%';
  }
}

// Messages 19, 20 and 6, in this order.
void reportArithmeticError(const EngineState &s, const char *reason, std::span<const Cell> first,
                           char op, std::span<const Cell> second, int32_t store) {
  const std::string group = nameOfNumber(s, Groups, s.matchGroup);
  report(Message::ArithmeticError, TextPair{reason, group.c_str()});
  const std::string firstText = first.empty() ? kEmptyStoreText : messageText(first);
  const std::string secondText = second.empty() ? kEmptyStoreText : messageText(second);
  report(Message::ArithmeticOperands, TextCharText{firstText.c_str(), op, secondText.c_str()});
  const std::string storeName = nameOfNumber(s, Stores, store);
  report(Message::StoreUnchanged, storeName.c_str());
}

// Empties a store and writes a value into it in plain decimal form.
void storeValue(EngineState &s, int32_t store, int64_t value) {
  emptyStore(s, store);
  for (const char c : std::to_string(value))
    appendToStore(s, store, static_cast<Cell>(c));
}

// The result of a on b, or the reason it has none.
const char *compute(Command command, int64_t a, int64_t b, int64_t &result) {
  const bool sameSign = (a < 0) == (b < 0);
  const int64_t magnitudes = (a < 0 ? -a : a) + (b < 0 ? -b : b);
  switch (command) {
  case Command::Add:
    if (sameSign && magnitudes > kNumericLimit)
      return kOverflow;
    result = a + b;
    return nullptr;
  case Command::Sub:
    if (!sameSign && magnitudes > kNumericLimit)
      return kOverflow;
    result = a - b;
    return nullptr;
  case Command::Mul:
    if ((a < 0 ? -a : a) * (b < 0 ? -b : b) > kNumericLimit)
      return kOverflow;
    result = a * b;
    return nullptr;
  case Command::Div:
    if (b == 0)
      return kDivideByZero;
    result = a / b;
    return nullptr;
  default: // mod
    if (b == 0)
      return kDivideByZero;
    result = a % b;
    return nullptr;
  }
}

// Cell by cell as unsigned values; the side that runs out first is less.
int compareCells(std::span<const Cell> a, std::span<const Cell> b) {
  const auto [ai, bi] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (ai != a.end() && bi != b.end())
    return *ai < *bi ? -1 : 1;
  if (ai == a.end() && bi == b.end())
    return 0;
  return ai == a.end() ? -1 : 1;
}

// -1, 0 or 1 for store against the operand at `pos`. A side that is not a
// number, or is too big to be one, makes the comparison one of text.
int compareOperands(EngineState &s, int32_t store, int32_t &pos) {
  // A predefined store never stored into compares with its current text.
  const bool predefined = showsPredefinedText(s, store);
  const std::vector<Cell> first = storeText(s, store);
  const std::vector<Cell> second = operandCells(s, pos);
  const Operand a = readNumber(s, first);
  // A predefined store's text counts as a number only when it is all digits.
  const bool firstIsNumber =
      a.kind == OperandKind::Number &&
      (!predefined || (!first.empty() && std::all_of(first.begin(), first.end(), isDigit)));
  if (firstIsNumber) {
    const Operand b = readNumber(s, second);
    if (b.kind == OperandKind::Number)
      return a.value > b.value ? 1 : (a.value < b.value ? -1 : 0);
  }
  return compareCells(first, second);
}

bool relationHolds(Command command, int r) {
  switch (command) {
  case Command::Ifeq:
    return r == 0;
  case Command::Ifneq:
    return r != 0;
  case Command::Ifgt:
    return r > 0;
  case Command::Ifngt:
    return r <= 0;
  case Command::Iflt:
    return r < 0;
  case Command::Ifnlt:
    return r >= 0;
  default:
    return false;
  }
}

} // namespace

int32_t arithmetic(EngineState &s, Command command, int32_t store, int32_t pos) {
  if (validStore(store))
    noteStoreChanged(s, store);
  const Operand a = readNumber(s, storeCells(s, store));
  const Operand b = readNumber(s, operandCells(s, pos));
  const char op = operatorCharacter(command);
  if (a.kind != OperandKind::Number || b.kind != OperandKind::Number) {
    const bool nonNumber = a.kind == OperandKind::NonNumber || b.kind == OperandKind::NonNumber;
    reportArithmeticError(s, nonNumber ? kNonNumber : kTooBig, a.cells, op, b.cells, store);
    return pos;
  }
  int64_t result = 0;
  if (const char *reason = compute(command, a.value, b.value, result)) {
    reportArithmeticError(s, reason, a.cells, op, b.cells, store);
    result = a.value;
  }
  storeValue(s, store, result);
  return pos;
}

void increment(EngineState &s, int32_t store) {
  if (!validStore(store))
    return;
  progressCharge(s, storeCells(s, store).size());
  incrementStore(s, store);
}

void decrement(EngineState &s, int32_t store) {
  if (!validStore(store))
    return;
  noteStoreChanged(s, store);
  const std::span<Cell> cells = mutableStoreCells(s, store);
  progressCharge(s, cells.size());
  if (cells.empty()) {
    report(Message::DecrNewStore);
    return;
  }
  if (std::all_of(cells.begin(), cells.end(), [](Cell c) { return c == '0'; })) {
    report(Message::DecrZeroStore);
    return;
  }
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    if (*it != '0') {
      --*it;
      return;
    }
    *it = '9';
  }
}

bool comparisonHolds(EngineState &s, Command command, int32_t store, int32_t &pos) {
  return relationHolds(command, compareOperands(s, store, pos));
}

bool isSubset(EngineState &s, int32_t store, int32_t &pos) {
  // Sorted, so that each cell of the store is looked up in log time: two
  // large stores compare in time proportional to their lengths.
  std::vector<Cell> set = operandCells(s, pos);
  std::sort(set.begin(), set.end());
  const std::span<const Cell> cells = storeCells(s, store);
  progressCharge(s, cells.size() + set.size());
  return std::all_of(cells.begin(), cells.end(),
                     [&](Cell c) { return std::binary_search(set.begin(), set.end(), c); });
}

void emitLength(EngineState &s, int32_t store) {
  for (const char c : std::to_string(storeCells(s, store).size()))
    emitCell(s, static_cast<Cell>(c));
}

} // namespace vel
