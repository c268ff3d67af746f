// Executing replacements: the walk, the dispatch of every command word,
// conditions, loops, next, do, the begin-only commands and suspension.
//
// The dispatch is one switch with a case for every command of
// commands.def. Each case reads the command's parameter words as its
// parameter kind says and checks them against the kind, then performs the
// command: the perform() overload for it. A command without one (the
// search side's, cont standing alone, the marks and the store value form)
// is illegal after the wedge and takes no parameter words.
#include "executor/interpreter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/engine_abort.h"
#include "executor/arithmetic.h"
#include "executor/groups.h"
#include "executor/host_stop.h"
#include "executor/movement.h"
#include "executor/output.h"
#include "executor/progress.h"
#include "executor/stores.h"
#include "instructions/code_reader.h"
#include "instructions/commands.h"
#include "table/name_lists.h"
#include "table/report.h"

namespace vel {
namespace {

// Selects the perform() overload of command C.
template <Command C> struct On {};

template <Command C, Command... Commands> constexpr bool kOneOf = ((C == Commands) || ...);

// Whether the walk checks a command's parameter word against its kind
// before performing it. Not for group, an error after the wedge whatever
// its parameter, nor for back, whose parameter may instead be the store
// value form that names a store holding the count.
constexpr bool checkedByKind(Command c) { return c != Command::Group && c != Command::Back; }

// Whether the code at `pos` lies on table line `line`, as
// lineOfPosition() would say, from the two entries that bound the line.
bool onLine(const std::vector<uint32_t> &lineTable, int32_t pos, int32_t line) {
  const uint32_t offset = static_cast<uint32_t>(pos);
  const size_t entries = lineTable.size();
  if (line < 0 || static_cast<size_t>(line) > entries)
    return false;
  const size_t l = static_cast<size_t>(line);
  return (l == 0 || lineTable[l - 1] <= offset) && (l == entries || offset < lineTable[l]);
}

// One call of the interpreter.
class Replacement {
public:
  Replacement(EngineState &s, bool inBegin)
      : s_(s), code_(s.code.data()), limit_(codeLimit(s)), inBegin_(inBegin) {}

  // Runs from pos; true when the replacement has ended, false when it is
  // suspended (pos is then where it resumes).
  bool run(int32_t &pos) {
    for (;;) {
      const CodeWord w = at(pos);
      if (w == kChangeMark)
        return true;
      if (ranOut_)
        return true;
      if (s_.outputFull || s_.needInput)
        return false;
      if (s_.lineCallback)
        reportLine(pos);
      progressTick(s_, pos);
      ++pos;
      if (w >= 0)
        outputCharacter(w, pos);
      else
        pos = execute(w, pos);
      while (s_.doDepth > 0 && at(pos) == kChangeMark)
        pos = s_.doStack[static_cast<size_t>(--s_.doDepth)];
    }
  }

private:
  void reportLine(int32_t pos);
  void outputCharacter(CodeWord w, int32_t &pos);
  int32_t execute(CodeWord w, int32_t pos);
  template <Command C, ParameterKind Kind> int32_t dispatch(int32_t pos);

  void illegal(CodeWord w) {
    report(Message::IllegalAfterWedge, keywordOfCommand(static_cast<uint8_t>(w), false));
  }

  bool beginOnly(Message message) {
    if (inBegin_)
      return true;
    report(message);
    return false;
  }

  // A condition's outcome: on when it holds, else past the branch.
  void branch(bool holds, int32_t &pos) {
    if (!holds)
      pos = skipBranch(s_, pos);
  }

  // The commands, one overload each (or one template for a family).
  // `value` is the parameter word, checked for its kind (0 for commands
  // without one); `pos` is the position after the parameter words.
  void perform(On<Command::If>, int32_t sw, int32_t &pos) { branch(switchSet(sw), pos); }
  void perform(On<Command::Ifn>, int32_t sw, int32_t &pos) { branch(!switchSet(sw), pos); }
  void perform(On<Command::Else>, int32_t, int32_t &pos) { pos = skipBranch(s_, pos); }
  void perform(On<Command::Endif>, int32_t, int32_t &) {}
  void perform(On<Command::Set>, int32_t sw, int32_t &) { setSwitch(sw, 1); }
  void perform(On<Command::Clear>, int32_t sw, int32_t &) { setSwitch(sw, 0); }
  void perform(On<Command::Store>, int32_t store, int32_t &) { startStoring(s_, store, false); }
  void perform(On<Command::Append>, int32_t store, int32_t &) { startStoring(s_, store, true); }
  void perform(On<Command::Endstore>, int32_t, int32_t &) { stopStoring(s_); }
  void perform(On<Command::Out>, int32_t store, int32_t &pos);
  void perform(On<Command::Outs>, int32_t store, int32_t &pos);
  void perform(On<Command::Dup>, int32_t, int32_t &);
  void perform(On<Command::Back>, int32_t count, int32_t &pos);
  void perform(On<Command::Backu>, int32_t count, int32_t &) { backUp(s_, count, true); }
  template <Command C>
  requires kOneOf<C, Command::Fwd, Command::Omit, Command::Fwdu, Command::Omitu>
  void perform(On<C>, int32_t count, int32_t &pos);
  void perform(On<Command::Next>, int32_t, int32_t &pos) { pos = afterNextWedge(pos); }
  template <Command C>
  requires kOneOf<C, Command::Ifeq, Command::Ifneq, Command::Ifgt, Command::Ifngt, Command::Iflt,
                  Command::Ifnlt>
  void perform(On<C>, int32_t store, int32_t &pos) {
    branch(comparisonHolds(s_, C, store, pos), pos);
  }
  void perform(On<Command::Ifsubset>, int32_t store, int32_t &pos) {
    branch(isSubset(s_, store, pos), pos);
  }
  void perform(On<Command::Incr>, int32_t store, int32_t &) { increment(s_, store); }
  void perform(On<Command::Decr>, int32_t store, int32_t &) { decrement(s_, store); }
  template <Command C>
  requires kOneOf<C, Command::Add, Command::Sub, Command::Mul, Command::Div, Command::Mod>
  void perform(On<C>, int32_t store, int32_t &pos) { pos = arithmetic(s_, C, store, pos); }
  void perform(On<Command::Len>, int32_t store, int32_t &) { emitLength(s_, store); }
  void perform(On<Command::Begin>, int32_t, int32_t &) {}
  void perform(On<Command::End>, int32_t, int32_t &) {}
  void perform(On<Command::Repeat>, int32_t, int32_t &pos) { pos = repeatTarget(pos - 1); }
  void perform(On<Command::HighBytePrefix>, int32_t packed, int32_t &) {
    emitCell(s_, static_cast<Cell>(packed + 0x8000));
  }
  void perform(On<Command::Do>, int32_t define, int32_t &pos);
  void perform(On<Command::Group>, int32_t, int32_t &) { report(Message::GroupNotBeforeChange); }
  void perform(On<Command::GroupReset>, int32_t, int32_t &) { resetGroups(s_); }
  void perform(On<Command::Incl>, int32_t group, int32_t &) { includeGroup(s_, group); }
  void perform(On<Command::Excl>, int32_t group, int32_t &) { excludeGroup(s_, group); }
  void perform(On<Command::Write>, int32_t, int32_t &pos);
  void perform(On<Command::Wrstore>, int32_t, int32_t &) {} // writes nothing here
  void perform(On<Command::Read>, int32_t, int32_t &) {}
  void perform(On<Command::StorePush>, int32_t, int32_t &) { pushStore(s_); }
  void perform(On<Command::StorePop>, int32_t, int32_t &) { popStore(s_); }
  void perform(On<Command::Endfile>, int32_t, int32_t &) { endProcessing(s_); }
  void perform(On<Command::Caseless>, int32_t, int32_t &);
  void perform(On<Command::Utf8>, int32_t, int32_t &);
  void perform(On<Command::Binary>, int32_t, int32_t &) { beginOnly(Message::BinaryOutsideBegin); }
  void perform(On<Command::Unsorted>, int32_t, int32_t &) {
    beginOnly(Message::UnsortedOutsideBegin);
  }
  void perform(On<Command::Doublebyte>, int32_t, int32_t &) {
    beginOnly(Message::DoublebyteOutsideBegin);
  }

  bool switchSet(int32_t sw) const { return s_.switches[static_cast<size_t>(sw)] != 0; }
  void setSwitch(int32_t sw, uint8_t value) { s_.switches[static_cast<size_t>(sw)] = value; }
  void move(int32_t count, bool copy, bool characterForm, int32_t &pos);
  int32_t repeatTarget(int32_t repeatPos) const;
  int32_t afterNextWedge(int32_t pos) const;

  // The table code stays as loaded through a processing call, so its
  // start and end are read once: codeAt() for this walk.
  CodeWord at(int32_t pos) const { return pos >= 0 && pos < limit_ ? code_[pos] : kChangeMark; }

  EngineState &s_;
  const CodeWord *code_;
  int32_t limit_;
  bool inBegin_;
  bool ranOut_ = false;
};

void Replacement::reportLine(int32_t pos) {
  if (onLine(s_.lineTable, pos, s_.currentLine))
    return; // most words follow one on their own line
  const int32_t line = lineOfPosition(s_.lineTable, pos);
  if (line == s_.currentLine)
    return;
  s_.currentLine = line;
  // Stopped here, the replacement resumes at this word in the next call,
  // with the matched text it had (dup must give it after fwd or omit).
  if (s_.lineCallback(activeHandle(), line) == 0)
    stopForHost(s_, pos);
}

// A character word; in double-byte mode it may pair with the next word.
void Replacement::outputCharacter(CodeWord w, int32_t &pos) {
  Cell cell = static_cast<Cell>(w);
  if (s_.capitaliseNext) {
    cell = toUpper(cell);
    s_.capitaliseNext = false;
  }
  if (s_.doublebyte && cell >= s_.leadMinimum) {
    const CodeWord next = at(pos);
    if (next >= 0 && next >= s_.trailMinimum) {
      ++pos;
      cell = static_cast<Cell>(cell * 256 + (next & 0xFF));
    }
  }
  emitCell(s_, cell);
}

int32_t Replacement::execute(CodeWord w, int32_t pos) {
  switch (static_cast<Command>(w)) {
#define VEL_COMMAND(id, value, keyword, sides, form, parameter, nameList, usage)                   \
  case Command::id:                                                                                \
    return dispatch<Command::id, ParameterKind::parameter>(pos);
#include "instructions/commands.def"
#undef VEL_COMMAND
  }
  illegal(w); // a negative word that is no command
  return pos;
}

// Command C, whose parameter is of kind Kind, at `pos` after its word: its
// parameter words read and checked, then the command performed. A word out
// of range for its kind makes the command illegal; the walk goes on after
// the word.
template <Command C, ParameterKind Kind> int32_t Replacement::dispatch(int32_t pos) {
  int32_t value = 0;
  if constexpr (!requires { perform(On<C>{}, value, pos); }) {
    illegal(word(C));
  } else {
    constexpr int words = parameterWords(Kind);
    if constexpr (words == 2)
      ++pos; // the store value form: an unused word before the store
    if constexpr (words > 0)
      value = at(pos++);
    if constexpr (words > 0 && checkedByKind(C)) {
      if (!parameterInRange(Kind, static_cast<CodeWord>(value))) {
        illegal(word(C));
        return pos;
      }
    }
    perform(On<C>{}, value, pos);
  }
  return pos;
}

void Replacement::perform(On<Command::Out>, int32_t store, int32_t &pos) {
  stopStoring(s_);
  outputStore(s_, store, pos - 2);
}

void Replacement::perform(On<Command::Outs>, int32_t store, int32_t &pos) {
  outputStore(s_, store, pos - 2);
}

void Replacement::perform(On<Command::Dup>, int32_t, int32_t &) {
  s_.capitaliseNext = false;
  // Read afresh for every cell: an output filter may touch the handle.
  for (size_t i = 0; i < s_.matchedText.size(); ++i)
    emitCell(s_, s_.matchedText[i]);
  if (s_.match.winner.endfile)
    endProcessing(s_);
}

// back(n), or back with the store value form: the store value word, an
// unused word, then the store holding the count.
void Replacement::perform(On<Command::Back>, int32_t count, int32_t &pos) {
  if (count == word(Command::StoreValue)) {
    pos += 1;
    const int32_t store = at(pos++);
    if (!validStore(store)) {
      illegal(word(Command::Back));
      return;
    }
    count = backCountFromStore(s_, store);
  } else if (!parameterInRange(ParameterKind::Count, static_cast<CodeWord>(count))) {
    illegal(word(Command::Back));
    return;
  }
  backUp(s_, count, s_.utf8);
}

template <Command C>
requires kOneOf<C, Command::Fwd, Command::Omit, Command::Fwdu, Command::Omitu>
void Replacement::perform(On<C>, int32_t count, int32_t &pos) {
  const bool copy = C == Command::Fwd || C == Command::Fwdu;
  const bool characterForm = C == Command::Fwdu || C == Command::Omitu || s_.utf8;
  move(count, copy, characterForm, pos);
}

void Replacement::move(int32_t count, bool copy, bool characterForm, int32_t &pos) {
  switch (moveForward(s_, count, copy, characterForm)) {
  case MoveResult::Done:
    return;
  case MoveResult::NeedInput:
    pos -= 2; // execute the command again when resumed
    return;
  case MoveResult::RanOut:
    ranOut_ = true;
    return;
  }
}

void Replacement::perform(On<Command::Do>, int32_t define, int32_t &pos) {
  if (s_.doDepth >= kDoStackSize) {
    report(Message::DoNestedTooDeep, kDoStackSize);
    return;
  }
  const int32_t body = s_.defineTable[static_cast<size_t>(define)];
  if (body < 0) {
    const std::string name = nameOfNumber(s_, Defines, define);
    report(Message::NoDefinition, name.c_str());
    return;
  }
  s_.doStack[static_cast<size_t>(s_.doDepth++)] = pos;
  pos = body + 1;
}

// The character words that follow, up to a command word or a word of
// value 26, are passed over.
void Replacement::perform(On<Command::Write>, int32_t, int32_t &pos) {
  while (at(pos) >= 0 && at(pos) != 26)
    ++pos;
}

void Replacement::perform(On<Command::Caseless>, int32_t, int32_t &) {
  if (!beginOnly(Message::CaselessOutsideBegin))
    return;
  if (s_.doublebyte) {
    report(Message::CaselessWithDoublebyte);
    return;
  }
  s_.caseless = true;
  s_.firstCharSetValid = false;
}

void Replacement::perform(On<Command::Utf8>, int32_t, int32_t &) {
  if (!beginOnly(Message::Utf8OutsideBegin))
    return;
  if (s_.doublebyte)
    report(Message::Utf8WithDoublebyte);
  else
    s_.utf8 = true;
}

int32_t Replacement::repeatTarget(int32_t repeatPos) const {
  for (int32_t i = repeatPos - 1; i >= 0; --i) {
    const CodeWord w = at(i);
    if (w == word(Command::Begin))
      return i;
    if (w == kWedgeMark)
      return i + 1;
  }
  return limit_; // no start found: the replacement ends
}

int32_t Replacement::afterNextWedge(int32_t pos) const {
  for (; pos < limit_; ++pos)
    if (at(pos) == kWedgeMark)
      return pos + 1;
  return limit_;
}

// The character words at the start of a replacement, emitted as the walk
// does them when no line callback watches and no double-byte pairs form:
// the same checks before each word, the same count of work. Stops at the
// change mark (`ended`), when output space or input runs out
// (`suspended`), or at the first command, which the walk takes over at.
void runCharacterWords(EngineState &s, int32_t &pos, bool &ended, bool &suspended) {
  for (;;) {
    const CodeWord w = codeAt(s, pos);
    if (w == kChangeMark) {
      ended = true;
      return;
    }
    if (w < 0)
      return;
    if (s.outputFull || s.needInput) {
      suspended = true;
      return;
    }
    progressTick(s, pos);
    ++pos;
    Cell cell = static_cast<Cell>(w);
    if (s.capitaliseNext) {
      cell = toUpper(cell);
      s.capitaliseNext = false;
    }
    emitCell(s, cell);
  }
}

// The matched cells, copied when the replacement starts (not again when it
// resumes): the length cells before the cursor.
void keepMatchedText(EngineState &s, int32_t length) {
  if (s.matchedTextValid)
    return;
  const int32_t from = std::max(0, s.inputCursor - length);
  const Cell *window = s.inputWindow.data();
  s.matchedText.assign(window + from, window + std::max(from, s.inputCursor));
  s.matchedTextValid = true;
}

} // namespace

int32_t skipBranch(const EngineState &s, int32_t pos) {
  int32_t depth = 0;
  for (;; ++pos) {
    const CodeWord w = codeAt(s, pos);
    switch (static_cast<Command>(w)) {
    case Command::ChangeMark:
      return pos;
    case Command::Begin:
      ++depth;
      break;
    case Command::End:
      --depth;
      if (depth < 0)
        return pos + 1;
      if (depth == 0)
        return codeAt(s, pos + 1) == word(Command::Else) ? pos + 2 : pos + 1;
      break;
    case Command::Else:
    case Command::Endif:
      if (depth == 0)
        return pos + 1;
      break;
    default:
      break;
    }
  }
}

void endProcessing(EngineState &s) {
  s.activeStore = 0;
  s.activeGroupCount = 0;
  s.firstCharSetValid = false;
  s.finished = true;
}

int32_t executeReplacement(EngineState &s, int32_t length, int32_t pos, bool inBegin) {
  keepMatchedText(s, length);
  bool ended = false;
  bool suspended = false;
  if (!s.lineCallback && !s.doublebyte && s.doDepth == 0)
    runCharacterWords(s, pos, ended, suspended);
  if (!ended && !suspended) {
    Replacement replacement(s, inBegin);
    ended = replacement.run(pos);
  }
  if (ended) {
    s.matchedText.clear();
    s.matchedTextValid = false;
  }
  if (s.activeGroupCount == 0 && !s.finished) {
    const std::string name = nameOfNumber(s, Groups, s.matchGroup);
    report(Message::ExclRemovesAllGroups, name.c_str());
    abortRun(1);
  }
  return ended ? kNoPosition : pos;
}

} // namespace vel
