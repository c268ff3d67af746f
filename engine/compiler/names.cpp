// Name lists: finding, numbering and creating symbolic names.
#include "compiler/names.h"

#include <algorithm>
#include <new>

#include "compiler/compile_errors.h"

namespace vel {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

bool numberTaken(const NameList &list, int32_t number) {
  return std::any_of(list.entries.begin(), list.entries.end(),
                     [&](const NameEntry &e) { return e.number == number; });
}

// The leading decimal value of a name (an optional sign, then digits), or
// 0 when it has none or it lies outside 1-1000.
int32_t leadingNumber(const std::string &name) {
  size_t pos = 0;
  bool negative = false;
  if (pos < name.size() && (name[pos] == '+' || name[pos] == '-'))
    negative = name[pos++] == '-';
  int32_t value = 0;
  bool digits = false;
  for (; pos < name.size() && name[pos] >= '0' && name[pos] <= '9'; ++pos) {
    digits = true;
    value = std::min(value * 10 + (name[pos] - '0'), 100000);
  }
  if (!digits || negative || value < 1 || value > kMaxNameNumber)
    return 0;
  return value;
}

constexpr CompileError kTooMany[] = {CompileError::TooManyStores, CompileError::TooManySwitches,
                                     CompileError::TooManyGroups, CompileError::TooManyDefines};

// The number for a new name: its leading number when free, else the next
// free number below the list's counter.
int32_t numberForNewName(CompileContext &cx, NameList &list, NameListKind kind,
                         const std::string &name) {
  const int32_t leading = leadingNumber(name);
  if (leading && !numberTaken(list, leading))
    return leading;
  int32_t number = list.counter;
  while (number > 0 && numberTaken(list, number))
    --number;
  if (number <= 0) {
    reportCompileError(cx, kTooMany[kind]);
    return 0;
  }
  list.counter = number - 1;
  return number;
}

} // namespace

int32_t readName(CompileContext &cx, NameListKind kind, uint8_t usage, int32_t &pos) {
  NameList &list = cx.state.names[kind];
  ++pos; // the opening parenthesis or comma
  const int32_t afterOpening = pos;
  while (isSpace(cx.at(pos)))
    ++pos;
  if (pos == afterOpening && cx.at(pos) == ')') {
    cx.errorPos = pos;
    reportCompileError(cx, CompileError::MissingParameter);
    return 0;
  }
  const int32_t start = pos;
  while (pos < cx.lineLength && cx.line[pos] != ',' && cx.line[pos] != ')' &&
         !isSpace(cx.line[pos]))
    ++pos;
  std::string name;
  try {
    name.assign(cx.line + start, static_cast<size_t>(pos - start));
  } catch (const std::bad_alloc &) {
    reportCompileError(cx, CompileError::NoRoomForName);
    return 0;
  }
  for (NameEntry &entry : list.entries) {
    if (entry.name == name) {
      entry.usage |= usage;
      while (isSpace(cx.at(pos)))
        ++pos;
      return entry.number;
    }
  }
  const int32_t number = numberForNewName(cx, list, kind, name);
  if (!number)
    return 0;
  try {
    list.entries.push_back({std::move(name), static_cast<int16_t>(number), usage});
  } catch (const std::bad_alloc &) {
    reportCompileError(cx, CompileError::NoRoomForName);
    return 0;
  }
  while (isSpace(cx.at(pos)))
    ++pos;
  return number;
}

} // namespace vel
