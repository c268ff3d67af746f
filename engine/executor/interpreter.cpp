// Executing replacements: the walk, the dispatch of every command word,
// conditions, loops, next, do, the begin-only commands and suspension.
#include "executor/interpreter.h"

#include "base/engine_abort.h"
#include "executor/arithmetic.h"
#include "executor/groups.h"
#include "executor/movement.h"
#include "executor/output.h"
#include "executor/progress.h"
#include "executor/stores.h"
#include "table/code_reader.h"
#include "table/name_lists.h"
#include "table/report.h"

namespace vel {
namespace {

// Whether the walk reads a command's one parameter word, checks it for its
// kind and carries the command out with it (executeWithParameter): the
// replacement-side commands whose parameter is a name or a count. cont,
// which both sides know, is on this side only the operand of the command
// before it, and standing alone is an illegal word; group, back and backu
// are taken before this is asked.
bool takesOneParameter(const CommandInfo &info) {
  const uint8_t bothSides = command_side::Search | command_side::Replace;
  if ((info.sides & bothSides) != command_side::Replace)
    return false;
  switch (info.parameter) {
  case ParameterKind::Store:
  case ParameterKind::Switch:
  case ParameterKind::Group:
  case ParameterKind::Define:
  case ParameterKind::Count:
    return true;
  default:
    return false;
  }
}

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
        execute(w, pos);
      while (s_.doDepth > 0 && at(pos) == kChangeMark)
        pos = s_.doStack[static_cast<size_t>(--s_.doDepth)];
    }
  }

private:
  void reportLine(int32_t pos) {
    if (onLine(s_.lineTable, pos, s_.currentLine))
      return; // most words follow one on their own line
    const int32_t line = lineOfPosition(s_.lineTable, pos);
    if (line == s_.currentLine)
      return;
    s_.currentLine = line;
    if (s_.lineCallback(activeHandle(), line) == 0) {
      s_.matchedText.clear();
      s_.matchedTextValid = false;
      abortRun(1);
    }
  }

  // A character word; in double-byte mode it may pair with the next word.
  void outputCharacter(CodeWord w, int32_t &pos) {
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

  void illegal(CodeWord w) {
    report(Message::IllegalAfterWedge, keywordOfCommand(static_cast<uint8_t>(w), false));
  }

  // Reads the parameter of a command; a word outside its range makes the
  // command illegal (IllegalAfterWedge) and is stepped over.
  bool parameter(const CommandInfo &info, int32_t &pos, int32_t &value) {
    value = at(pos++);
    if (parameterInRange(info.parameter, static_cast<CodeWord>(value)))
      return true;
    illegal(info.value);
    return false;
  }

  bool beginOnly(Message message) {
    if (inBegin_)
      return true;
    report(message);
    return false;
  }

  bool executeCommon(CodeWord w, int32_t &pos);
  void execute(CodeWord w, int32_t &pos);
  void executeWithParameter(Command c, int32_t value, int32_t &pos);
  void move(Command c, int32_t count, int32_t &pos);
  void back(Command c, int32_t &pos);
  void callDefine(int32_t define, int32_t &pos);
  void dup();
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

// The commands that counting and copying tables run at nearly every
// match, with a parameter in range, carried out without the command table
// lookup. False, having done nothing, for every other word.
bool Replacement::executeCommon(CodeWord w, int32_t &pos) {
  switch (static_cast<Command>(w)) {
  case Command::Dup:
    dup();
    return true;
  case Command::Endstore:
    stopStoring();
    return true;
  case Command::Incr:
  case Command::Store:
  case Command::Append: {
    const CodeWord store = at(pos);
    if (!validStore(store))
      return false;
    ++pos;
    if (w == word(Command::Incr))
      increment(s_, store);
    else
      startStoring(store, w == word(Command::Append));
    return true;
  }
  default:
    return false;
  }
}

void Replacement::execute(CodeWord w, int32_t &pos) {
  if (executeCommon(w, pos))
    return;
  const CommandInfo *info = commandInfo(w);
  if (!info) {
    illegal(w);
    return;
  }
  const Command c = static_cast<Command>(w);
  switch (c) {
  case Command::Else:
    pos = skipBranch(pos);
    return;
  case Command::Endif:
  case Command::Begin:
  case Command::End:
  case Command::Read:
    return;
  case Command::Next:
    pos = afterNextWedge(pos);
    return;
  case Command::Repeat:
    pos = repeatTarget(pos - 1);
    return;
  case Command::HighBytePrefix:
    emitCell(s_, static_cast<Cell>(at(pos++) + 0x8000));
    return;
  case Command::Group:
    report(Message::GroupNotBeforeChange);
    ++pos;
    return;
  case Command::GroupReset:
    resetGroups(s_);
    return;
  case Command::Write:
    while (at(pos) >= 0 && at(pos) != 26)
      ++pos;
    return;
  case Command::StorePush:
    pushStore();
    return;
  case Command::StorePop:
    popStore();
    return;
  case Command::Endfile:
    endProcessing();
    return;
  case Command::Back:
  case Command::Backu:
    back(c, pos);
    return;
  case Command::Caseless:
    if (beginOnly(Message::CaselessOutsideBegin)) {
      if (s_.doublebyte) {
        report(Message::CaselessWithDoublebyte);
      } else {
        s_.caseless = true;
        s_.firstCharSetValid = false;
      }
    }
    return;
  case Command::Binary:
    beginOnly(Message::BinaryOutsideBegin);
    return;
  case Command::Unsorted:
    beginOnly(Message::UnsortedOutsideBegin);
    return;
  case Command::Doublebyte:
    ++pos;
    beginOnly(Message::DoublebyteOutsideBegin);
    return;
  case Command::Utf8:
    if (beginOnly(Message::Utf8OutsideBegin)) {
      if (s_.doublebyte)
        report(Message::Utf8WithDoublebyte);
      else
        s_.utf8 = true;
    }
    return;
  default:
    if (takesOneParameter(*info)) {
      int32_t value = 0;
      if (parameter(*info, pos, value))
        executeWithParameter(c, value, pos);
    } else { // search-side, byte-form-only and compiler-internal words (dup
             // and endstore never get here: executeCommon carries them out)
      illegal(w);
    }
    return;
  }
}

void Replacement::executeWithParameter(Command c, int32_t value, int32_t &pos) {
  switch (c) {
  case Command::If:
  case Command::Ifn:
    if ((s_.switches[static_cast<size_t>(value)] != 0) != (c == Command::If))
      pos = skipBranch(pos);
    return;
  case Command::Set:
  case Command::Clear:
    s_.switches[static_cast<size_t>(value)] = c == Command::Set ? 1 : 0;
    return;
  case Command::Store:
  case Command::Append:
    startStoring(value, c == Command::Append);
    return;
  case Command::Out:
    stopStoring();
    outputStore(value, pos - 2);
    return;
  case Command::Outs:
    outputStore(value, pos - 2);
    return;
  case Command::Fwd:
  case Command::Omit:
  case Command::Fwdu:
  case Command::Omitu:
    move(c, value, pos);
    return;
  case Command::Ifsubset:
    if (!isSubset(value, pos))
      pos = skipBranch(pos);
    return;
  case Command::Ifeq:
  case Command::Ifneq:
  case Command::Ifgt:
  case Command::Ifngt:
  case Command::Iflt:
  case Command::Ifnlt:
    if (!comparisonHolds(c, value, pos))
      pos = skipBranch(pos);
    return;
  case Command::Incr:
    increment(value);
    return;
  case Command::Decr:
    decrement(value);
    return;
  case Command::Len:
    emitLength(value);
    return;
  case Command::Do:
    callDefine(value, pos);
    return;
  case Command::Incl:
    includeGroup(s_, value);
    return;
  case Command::Excl:
    excludeGroup(s_, value);
    return;
  case Command::Wrstore: // writes nothing here; the parameter is passed over
    return;
  case Command::Add:
  case Command::Sub:
  case Command::Mul:
  case Command::Div:
  case Command::Mod:
    pos = arithmetic(c, value, pos);
    return;
  default: // takesOneParameter() admits no other command
    illegal(word(c));
    return;
  }
}

void Replacement::move(Command c, int32_t count, int32_t &pos) {
  const bool characterForm = c == Command::Fwdu || c == Command::Omitu || s_.utf8;
  const bool copy = c == Command::Fwd || c == Command::Fwdu;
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

void Replacement::back(Command c, int32_t &pos) {
  int32_t count = at(pos++);
  if (c == Command::Back && count == word(Command::StoreValue)) {
    // back, store value, an unused word, the store holding the count
    pos += 1;
    const int32_t store = at(pos++);
    if (!validStore(store)) {
      illegal(word(c));
      return;
    }
    count = backCountFromStore(s_, store);
  } else if (!parameterInRange(ParameterKind::Count, static_cast<CodeWord>(count))) {
    illegal(word(c));
    return;
  }
  backUp(s_, count, c == Command::Backu || s_.utf8);
}

void Replacement::callDefine(int32_t define, int32_t &pos) {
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

void Replacement::dup() {
  s_.capitaliseNext = false;
  // Read afresh for every cell: an output filter may touch the handle.
  for (size_t i = 0; i < s_.matchedText.size(); ++i)
    emitCell(s_, s_.matchedText[i]);
  if (s_.match.winner.endfile)
    endProcessing();
}

int32_t Replacement::repeatTarget(int32_t repeatPos) const {
  for (int32_t i = repeatPos - 1; i >= 0; --i) {
    const CodeWord w = at(i);
    if (w == word(Command::Begin))
      return i;
    if (w == kWedgeMark)
      return i + 1;
  }
  return codeLimit(s_); // no start found: the replacement ends
}

int32_t Replacement::afterNextWedge(int32_t pos) const {
  const int32_t limit = codeLimit(s_);
  for (; pos < limit; ++pos)
    if (at(pos) == kWedgeMark)
      return pos + 1;
  return limit;
}

} // namespace

int32_t skipBranch(int32_t pos) {
  const EngineState &s = ws();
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

void endProcessing() {
  EngineState &s = ws();
  s.activeStore = 0;
  s.activeGroupCount = 0;
  s.firstCharSetValid = false;
  s.finished = true;
}

namespace {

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

} // namespace

int32_t executeReplacement(int32_t length, int32_t pos, bool inBegin) {
  return executeReplacement(ws(), length, pos, inBegin);
}

int32_t executeReplacement(EngineState &s, int32_t length, int32_t pos, bool inBegin) {
  if (!s.matchedTextValid) {
    const int32_t from = std::max(0, s.inputCursor - length);
    const Cell *window = s.inputWindow.data();
    s.matchedText.assign(window + from, window + std::max(from, s.inputCursor));
    s.matchedTextValid = true;
  }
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
