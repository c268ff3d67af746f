// Group trials, search sides and the first-character set.
#include "executor/matcher.h"

#include <algorithm>
#include <bit>
#include <span>

#include "executor/progress.h"
#include "executor/stores.h"
#include "instructions/code_reader.h"
#include "table/report.h"

namespace vel {
namespace {

// The class test of storeHasCell() when the store's bitmap is up to date
// and the cell below 256, inline for the search commands of one cell;
// everything else goes to storeHasCell().
inline bool classHasCell(EngineState &s, int32_t store, Cell cell) {
  if (cell < 256 && validStore(store)) {
    StoreClass &cls = s.storeClasses[static_cast<size_t>(store)];
    const int32_t length =
        s.storeEnd[static_cast<size_t>(store)] - s.storeBegin[static_cast<size_t>(store)];
    if (cls.built && cls.length == length && length > 0 &&
        cls.writes == s.storeWrites[static_cast<size_t>(store)] && cls.caseless == s.caseless) {
      progressCharge(s, static_cast<size_t>(length));
      cls.used = true;
      return (cls.bits[cell >> 6] >> (cell & 63)) & 1;
    }
  }
  return storeHasCell(s, store, cell);
}

constexpr int kMaxPrecRun = 10;
constexpr int kMaxCharacterCells = 6;

// A UTF-8 character (or one cell) of the output that precedes the match.
struct PrecedingCharacter {
  Cell cells[kMaxCharacterCells];
  int32_t count = 0;
};

// Walks backwards over the output before the match: the active store's
// cells from its last, then the back buffer from its newest.
class PrecedingOutput {
public:
  explicit PrecedingOutput(const EngineState &s) : s_(s) {
    const std::span<const Cell> stored = storeCells(s, s.activeStore);
    store_ = stored.data();
    storeLeft_ = static_cast<int32_t>(stored.size());
    backLeft_ = s.backBuffer.count();
  }

  // The next preceding character; false when the output runs out.
  bool next(bool characterForm, PrecedingCharacter &out) {
    if (storeLeft_ > 0)
      return take(characterForm, out, storeLeft_, [&](int32_t k) { return store_[k]; });
    if (backLeft_ > 0)
      return take(characterForm, out, backLeft_, [&](int32_t k) { return backCell(k); });
    return false;
  }

private:
  // The k-th cell of the unread back buffer, 0 the oldest.
  Cell backCell(int32_t k) const { return s_.backBuffer.unread(k); }

  // Takes one cell, or one character, from the end of a region of `left`
  // cells. A character starts at the nearest cell before the end that is
  // not a continuation cell, at most five cells back and never before the
  // region's start.
  template <typename CellAt>
  bool take(bool characterForm, PrecedingCharacter &out, int32_t &left, CellAt cellAt) {
    int32_t first = left - 1;
    if (characterForm)
      for (int steps = 0;
           steps < kMaxCharacterCells - 1 && first > 0 && isContinuation(cellAt(first)); ++steps)
        --first;
    const int32_t extent = left - first;
    out.count = characterForm ? std::min(continuationCount(cellAt(first)) + 1, extent) : 1;
    for (int32_t k = 0; k < out.count; ++k)
      out.cells[k] = cellAt(first + k);
    left = first;
    return true;
  }

  const EngineState &s_;
  const Cell *store_ = nullptr;
  int32_t storeLeft_ = 0;
  int32_t backLeft_ = 0;
};

// Cells of the UTF-8 character at window position p, within the window.
int32_t characterLength(const EngineState &s, int32_t p) {
  return std::min(continuationCount(s.inputWindow[static_cast<size_t>(p)]) + 1, s.inputEnd - p);
}

// Whether the cell, or the character, at window position p is in a store;
// `length` receives the cells it spans.
bool inputIsInStore(EngineState &s, int32_t store, int32_t p, bool characterForm, int32_t &length) {
  const Cell *at = s.inputWindow.data() + p;
  if (!characterForm) {
    length = 1;
    return classHasCell(s, store, *at);
  }
  length = characterLength(s, p);
  return storeHasCharacter(s, store, at, length);
}

bool precedingIsInStore(EngineState &s, int32_t store, const PrecedingCharacter &c,
                        bool characterForm) {
  return characterForm ? storeHasCharacter(s, store, c.cells, c.count)
                       : storeHasCell(s, store, c.cells[0]);
}

// The store parameter of the search command at pos; 0 (after IllegalBeforeWedge)
// when it is outside the range of store numbers.
int32_t searchStoreParameter(const EngineState &s, int32_t pos) {
  const CodeWord store = codeAt(s, pos + 1);
  if (validStore(store))
    return store;
  report(Message::IllegalBeforeWedge, keywordOfCommand(static_cast<uint8_t>(codeAt(s, pos)), true));
  return 0;
}

// The cell of output nearest before the match, as PrecedingOutput's first
// cell: the last cell of the store being stored into, else the newest cell
// of the back buffer. False when there is none.
inline bool nearestPrecedingCell(const EngineState &s, Cell &cell) {
  const std::span<const Cell> stored = storeCells(s, s.activeStore);
  if (!stored.empty()) {
    cell = stored.back();
    return true;
  }
  return s.backBuffer.newest(cell);
}

// The tests of one cell as the group trial makes them: the nearest
// output cell, and the class test with its work counted.
struct WalkTests {
  EngineState &s;
  bool nearest(Cell &cell) const { return nearestPrecedingCell(s, cell); }
  bool inStore(int32_t store, Cell cell) const { return classHasCell(s, store, cell); }
};

// A run of prec and precu commands starting at pos: one test of the
// characters before the match, the last command testing the nearest.
bool testPrecRun(EngineState &s, int32_t &pos) {
  const bool characterForm = s.utf8 || codeAt(s, pos) == word(Command::Precu);
  int32_t stores[kMaxPrecRun];
  int32_t used = 0;
  int32_t total = 0;
  bool valid = true;
  for (CodeWord w = codeAt(s, pos); w == word(Command::Prec) || w == word(Command::Precu);
       w = codeAt(s, pos)) {
    const int32_t store = searchStoreParameter(s, pos);
    valid = valid && store != 0;
    if (used < kMaxPrecRun)
      stores[used++] = store;
    ++total;
    pos += 2;
  }
  if (total > kMaxPrecRun)
    report(Message::TooManyPrecs, kMaxPrecRun);
  if (!valid)
    return false;
  PrecedingOutput preceding(s);
  PrecedingCharacter c;
  for (int32_t i = used - 1; i >= 0; --i)
    if (!preceding.next(characterForm, c) || !precedingIsInStore(s, stores[i], c, characterForm))
      return false;
  return true;
}

// A run of fol commands (led by fol or folu) at input position p: the k-th
// command tests the k-th cell or character from p. Nothing is consumed.
bool testFolRun(EngineState &s, int32_t &pos, int32_t p) {
  const bool characterForm = s.utf8 || codeAt(s, pos) == word(Command::Folu);
  bool holds = true;
  bool first = true;
  while (first || codeAt(s, pos) == word(Command::Fol)) {
    first = false;
    const int32_t store = searchStoreParameter(s, pos);
    pos += 2;
    if (!holds)
      continue;
    int32_t length = 0;
    holds = store != 0 && p < s.inputEnd && inputIsInStore(s, store, p, characterForm, length);
    p += length;
  }
  return holds;
}

bool testWd(EngineState &s, int32_t store, int32_t p, bool characterForm) {
  if (!characterForm) {
    WalkTests tests{s};
    return cellTestHolds(CellTest::Wd, store, tests, s.inputWindow.data(), p, s.inputEnd);
  }
  PrecedingOutput preceding(s);
  PrecedingCharacter c;
  if (!preceding.next(characterForm, c)) {
    c.cells[0] = CellRing::kFill; // before any output
    c.count = 1;
  }
  int32_t length = 0;
  return precedingIsInStore(s, store, c, characterForm) &&
         inputIsInStore(s, store, p, characterForm, length);
}

bool testCont(EngineState &s, int32_t store, int32_t &p) {
  const std::span<const Cell> cells = storeCells(s, store);
  if (static_cast<int32_t>(cells.size()) > s.inputEnd - p)
    return false;
  const Cell *at = s.inputWindow.data() + p;
  for (size_t k = 0; k < cells.size(); ++k)
    if (at[k] != cells[k] && !(s.caseless && toLower(at[k]) == toLower(cells[k])))
      return false;
  p += static_cast<int32_t>(cells.size());
  return true;
}

// Evaluates the search command at pos with the input at p. Advances pos
// past the words it used and p past the cells it consumed.
bool testSearchCommand(EngineState &s, int32_t &pos, int32_t &p, MatchSlot &slot) {
  const CodeWord w = codeAt(s, pos);
  switch (static_cast<Command>(w)) {
  case Command::Prec:
  case Command::Precu:
    return testPrecRun(s, pos);
  case Command::Endfile:
    ++pos;
    if (!s.endOfInput || p != s.inputEnd)
      return false;
    slot.endfile = true;
    return true;
  default:
    break;
  }
  if (p >= s.inputEnd) // every other command needs a cell
    return false;
  switch (static_cast<Command>(w)) {
  case Command::Fol:
  case Command::Folu:
    return testFolRun(s, pos, p);
  case Command::HighBytePrefix: {
    const Cell expected = static_cast<Cell>(codeAt(s, pos + 1) + 0x8000);
    pos += 2;
    return s.inputWindow[static_cast<size_t>(p++)] == expected;
  }
  case Command::Any:
  case Command::Anyu:
  case Command::Wd:
  case Command::Wdu:
  case Command::Cont: {
    const int32_t store = searchStoreParameter(s, pos);
    pos += 2;
    if (store == 0)
      return false;
    const bool characterForm = s.utf8 || w == word(Command::Anyu) || w == word(Command::Wdu);
    if (w == word(Command::Cont))
      return testCont(s, store, p);
    if (w == word(Command::Wd) || w == word(Command::Wdu))
      return testWd(s, store, p, characterForm);
    int32_t length = 0;
    if (!inputIsInStore(s, store, p, characterForm, length))
      return false;
    p += length;
    return true;
  }
  default:
    report(Message::IllegalBeforeWedge, keywordOfCommand(static_cast<uint8_t>(w), true));
    return false;
  }
}

// A test of one cell (classifyCellTest()) outside UTF-8 mode, tested
// directly: 1 when it holds, -1 when it does not, 0 when the command at
// `pos` is another or needs the general test (a run of prec or fol, a
// store number out of range).
inline int testOneCellCommand(EngineState &s, const CodeWord *code, int32_t limit, int32_t pos,
                              int32_t p) {
  CellTest kind = CellTest::Prec;
  int16_t store = 0;
  if (s.utf8 || !classifyCellTest(code, limit, pos, kind, store))
    return 0;
  WalkTests tests{s};
  return cellTestHolds(kind, int32_t{store}, tests, s.inputWindow.data(), p, s.inputEnd) ? 1 : -1;
}

// Takes the character words from `pos` while they equal the cells from
// `p`, and gives the first other word (the wedge, the change mark, a
// command) in `next`. False when a character word differs from its cell
// or the cells run out.
inline bool takeCharacterWords(const CodeWord *code, int32_t limit, const Cell *window, int32_t end,
                               int32_t &pos, int32_t &p, CodeWord &next) {
  for (;; ++pos, ++p) {
    const CodeWord w = pos >= 0 && pos < limit ? code[pos] : kChangeMark;
    if (w < 0) {
      next = w;
      return true;
    }
    if (p >= end || window[p] != static_cast<Cell>(w))
      return false;
  }
}

// A search side walked to its wedge at `pos` with the input at `p`: the
// slot gets the match's length and where its replacement begins.
inline bool acceptMatch(const EngineState &s, int32_t pos, int32_t p, MatchSlot &slot) {
  slot.length = p - s.inputCursor;
  slot.replacement = pos + 1;
  return true;
}

// matchChange() from the first command word on.
bool matchChangeFromCommand(EngineState &s, int32_t pos, int32_t p, MatchSlot &slot) {
  // The code and the window are read afresh after a command, which may
  // report a message.
  const CodeWord *code = s.code.data();
  int32_t limit = codeLimit(s);
  const Cell *window = s.inputWindow.data();
  int32_t end = s.inputEnd;
  for (;;) {
    CodeWord w;
    if (!takeCharacterWords(code, limit, window, end, pos, p, w))
      return false;
    if (w == kWedgeMark)
      return acceptMatch(s, pos, p, slot);
    if (w == kChangeMark) {
      slot.endfile = false;
      return false;
    }
    if (const int taken = testOneCellCommand(s, code, limit, pos, p)) {
      if (taken < 0) {
        slot.endfile = false;
        return false;
      }
      pos += 2;
      continue;
    }
    if (!testSearchCommand(s, pos, p, slot)) {
      slot.endfile = false;
      return false;
    }
    code = s.code.data();
    limit = codeLimit(s);
    window = s.inputWindow.data();
    end = s.inputEnd;
  }
}

// Whether the search side from `pos` matches the input from `p`; on
// success fills the slot's length and replacement position. The leading
// character words and the wedge, all most search sides hold, are taken
// inline; a command goes to the full walk.
inline bool matchChange(EngineState &s, int32_t pos, int32_t p, MatchSlot &slot) {
  slot.endfile = false;
  const CodeWord *code = s.code.data();
  const int32_t limit = codeLimit(s);
  const Cell *window = s.inputWindow.data();
  const int32_t end = s.inputEnd;
  CodeWord w;
  if (!takeCharacterWords(code, limit, window, end, pos, p, w))
    return false;
  if (w == kWedgeMark)
    return acceptMatch(s, pos, p, slot);
  if (w == kChangeMark)
    return false;
  // endfile holds only at the end of the input: elsewhere, as at every
  // position but the last, the change fails here.
  if (w == word(Command::Endfile) && (!s.endOfInput || p != end))
    return false;
  return matchChangeFromCommand(s, pos, p, slot);
}

// matchChange() for the change at `change` with a search form
// (table/search_form.h): the input after the first cell starts at `after`.
// The steps are taken as matchChange() takes the words, in the same order,
// so the same class tests are made and counted; the form only spares the
// walk its decoding.
bool matchSteps(EngineState &s, int32_t change, const SearchStep *step, int32_t after,
                MatchSlot &slot) {
  const Cell *window = s.inputWindow.data();
  const int32_t end = s.inputEnd;
  WalkTests tests{s};
  slot.endfile = false;
  for (int32_t at = after;; ++step) {
    if (step->kind == StepKind::Cell) {
      if (at >= end || window[at] != step->value)
        return false;
      ++at;
    } else if (step->kind == StepKind::End) {
      slot.length = at - s.inputCursor;
      slot.replacement = replacementOf(change, *step);
      return true;
    } else if (!cellTestHolds(cellTestOf(step->kind), int32_t{step->value}, tests, window, at,
                              end)) {
      return false;
    }
  }
}

// The slot that wins the choice between both, or -1 when neither matched.
int32_t chooseSlot(const EngineState &s, const MatchSlot (&slots)[2]) {
  const bool command = slots[0].length >= 0;
  const bool character = slots[1].length >= 0;
  if (!command || !character)
    return command ? 0 : character ? 1 : -1;
  // A match that went through endfile counts one cell longer.
  const int32_t commandLength = slots[0].length + (slots[0].endfile ? 1 : 0);
  const int32_t characterLength = slots[1].length + (slots[1].endfile ? 1 : 0);
  if (commandLength == characterLength || s.unsorted)
    return slots[0].replacement < slots[1].replacement ? 0 : 1;
  return commandLength > characterLength ? 0 : 1;
}

// A group's stretch of the change list, cut to the list.
struct GroupRange {
  int32_t start = 0;
  int32_t commandStart = 0;
  int32_t end = 0;
};

inline bool groupRange(const EngineState &s, int32_t group, GroupRange &range) {
  // The index holds the range made from the same group index at load.
  if (const CandidateIndex::Range *indexed = s.candidates.range(group)) {
    range = GroupRange{indexed->start, indexed->commandStart, indexed->end};
    return range.start < range.end;
  }
  if (!validGroup(group) || s.groupStart[group] < 0)
    return false;
  const int32_t size = static_cast<int32_t>(s.changeList.size());
  range.start = std::clamp(s.groupStart[group], 0, size);
  range.end = std::clamp(s.groupEnd[group], range.start, size);
  range.commandStart = std::clamp(s.groupCommandStart[group], range.start, range.end);
  return range.start < range.end;
}

} // namespace

namespace {

// Whether some cell of `cells` equals `cell` (by `same`). Sixteen cells at
// a time are compared without a branch, which the compiler turns into a
// few vector compares; classes of tens of cells are tested at every
// position of the input.
template <typename Same> bool anyCellMatches(const Cell *cells, size_t count, Same same) {
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    unsigned hits = 0;
    for (size_t k = 0; k < 16; ++k)
      hits |= same(cells[i + k]) ? 1u : 0u;
    if (hits)
      return true;
  }
  for (; i < count; ++i)
    if (same(cells[i]))
      return true;
  return false;
}

} // namespace

namespace {

// Whether `cell`, 256 or above, is in a store: such cells fold to
// themselves, so they are found by an exact compare in either case mode.
bool storeHasHighCell(std::span<const Cell> cells, Cell cell) {
  return anyCellMatches(cells.data(), cells.size(), [cell](Cell c) { return c == cell; });
}

// Makes a store's class bitmap from its cells: in caseless mode a letter
// stands for both its forms, as the compare by lower-case forms has it.
void buildStoreClass(const EngineState &s, std::span<const Cell> cells, StoreClass &cls) {
  for (uint64_t &bits : cls.bits)
    bits = 0;
  cls.highCells = false;
  for (Cell c : cells) {
    if (c >= 256) {
      cls.highCells = true;
      continue;
    }
    if (s.caseless && (isUpper(c) || isLower(c))) {
      const Cell lower = toLower(c);
      cls.bits[lower >> 6] |= uint64_t{1} << (lower & 63);
      c = toUpper(c);
    }
    cls.bits[c >> 6] |= uint64_t{1} << (c & 63);
  }
  cls.built = true;
  cls.used = false;
}

// The walk that the bitmap stands for.
bool storeWalkFinds(const EngineState &s, std::span<const Cell> cells, Cell cell) {
  if (!s.caseless)
    return anyCellMatches(cells.data(), cells.size(), [cell](Cell c) { return c == cell; });
  const Cell folded = toLower(cell);
  return anyCellMatches(cells.data(), cells.size(), [folded](Cell c) {
    return static_cast<Cell>(c + (c >= 'A' && c <= 'Z' ? 32 : 0)) == folded;
  });
}

} // namespace

const StoreClass &upToDateStoreClass(EngineState &s, int32_t store) {
  StoreClass &cls = s.storeClasses[static_cast<size_t>(store)];
  const std::span<const Cell> cells = storeCells(s, store);
  const uint32_t writes = s.storeWrites[static_cast<size_t>(store)];
  const int32_t length = static_cast<int32_t>(cells.size());
  if (cls.built && cls.length == length && cls.writes == writes && cls.caseless == s.caseless)
    return cls;
  cls.writes = writes;
  cls.length = length;
  cls.caseless = s.caseless;
  buildStoreClass(s, cells, cls);
  return cls;
}

bool storeHasCell(EngineState &s, int32_t store, Cell cell) {
  const std::span<const Cell> cells = storeCells(s, store);
  // The work counted is the walk over the store, whether or not the
  // bitmap saves it.
  progressCharge(s, cells.size());
  if (!validStore(store))
    return false;
  StoreClass &cls = s.storeClasses[static_cast<size_t>(store)];
  const uint32_t writes = s.storeWrites[static_cast<size_t>(store)];
  const int32_t length = static_cast<int32_t>(cells.size());
  if (cls.length != length || cls.writes != writes || cls.caseless != s.caseless) {
    // The store changed. When it also changed after the bitmap was last
    // made, before that bitmap answered a second test (a class that is
    // being stored into), it is walked instead, until it stays the same
    // from one test to the next.
    const bool wasted = cls.length >= 0 && (!cls.built || !cls.used);
    cls.writes = writes;
    cls.length = length;
    cls.caseless = s.caseless;
    cls.built = false;
    if (wasted)
      return storeWalkFinds(s, cells, cell);
    buildStoreClass(s, cells, cls);
  } else if (!cls.built) {
    buildStoreClass(s, cells, cls);
  } else {
    cls.used = true;
  }
  if (cell >= 256)
    return cls.highCells && storeHasHighCell(cells, cell);
  return (cls.bits[cell >> 6] >> (cell & 63)) & 1;
}

bool storeHasCharacter(EngineState &s, int32_t store, const Cell *cells, int32_t count) {
  const std::span<const Cell> text = storeCells(s, store);
  const size_t size = text.size();
  const size_t n = static_cast<size_t>(count);
  progressCharge(s, size);
  // Characters cut short by the end of the text are only equal to ones cut
  // the same way: the lengths must agree as well as the cells.
  for (size_t i = 0; i < size;) {
    const size_t length = std::min(static_cast<size_t>(continuationCount(text[i])) + 1, size - i);
    if (length == n && std::equal(cells, cells + n, &text[i]))
      return true;
    i += length;
  }
  return false;
}

namespace {

// Whether the leading character words of a change (after its first)
// differ from the cells ahead, or need more cells than there are.
bool ruledOut(const CandidateIndex::Prefix &prefix, uint64_t ahead, int32_t available) {
  if (prefix.count == 0)
    return false;
  if (prefix.count > available)
    return true;
  const uint64_t mask = prefix.count == 4 ? ~uint64_t{0} : (uint64_t{1} << (16 * prefix.count)) - 1;
  return ((ahead ^ prefix.cells) & mask) != 0;
}

thread_local bool narrowedTrials = true;

// Counts the changes [from, to) of a candidate list as tried, one unit of
// work each, as the walk over them counts them; the progress callback,
// when it falls due among them, is called at the change where it does.
void tickChanges(EngineState &s, std::span<const int32_t> changes, size_t from, size_t to) {
  while (from < to) {
    const int64_t count = static_cast<int64_t>(to - from);
    if (s.progressCountdown > count) {
      s.progressCountdown -= static_cast<int32_t>(count);
      return;
    }
    const int32_t quiet = std::max(s.progressCountdown, 1) - 1;
    s.progressCountdown -= quiet;
    from += static_cast<size_t>(quiet);
    progressTick(s, changes[from++]);
  }
}

// The candidates of a long list that a narrowed list leaves out differ
// from the cells ahead in a character word, which comes before any test
// in a plain group, so the walk would count each as tried and pass it
// over: here they are counted in one step, and only the changes of the
// narrowed list whose character words match are walked.
// False, with nothing done, where the list has no narrowing or fewer than
// four cells follow the first. The few changes walked take matchChange()
// (the search steps give the same result), which keeps matchSteps()
// inlined in the common case's loop.
[[gnu::noinline]] bool tryNarrowed(EngineState &s, int32_t group, std::span<const int32_t> changes,
                                   int32_t after, MatchSlot &slot) {
  const int32_t available = s.inputEnd - after;
  if (!narrowedTrials || available < 4)
    return false;
  const Cell *cells = s.inputWindow.data() + after;
  const int32_t narrow = s.candidates.narrowOf(group, s.match.foldedCell, true, cells[0]);
  if (narrow < 0)
    return false;
  const CandidateIndex::View index = s.candidates.view();
  const CandidateIndex::Narrowed list = index.narrowed(narrow, cells - 1, available + 1);
  const CandidateIndex::Ahead ahead = CandidateIndex::aheadOf(cells, available);
  size_t tried = 0;
  for (int32_t base = 0; base < list.count; base += 64) {
    const CandidateIndex::NarrowEntry *entries = list.entries + base;
    uint64_t hits = CandidateIndex::narrowHits(entries, std::min(list.count - base, 64), ahead);
    for (; hits != 0; hits &= hits - 1) {
      const size_t place = entries[std::countr_zero(hits)].place;
      tickChanges(s, changes, tried, place + 1);
      tried = place + 1;
      if (matchChange(s, changes[place] + 1, after, slot))
        return true;
    }
  }
  tickChanges(s, changes, tried, changes.size());
  return true;
}

// The character-led changes of a group at the cursor: the first in the
// group's order that matches fills the slot. The candidate index gives the
// changes that the cell at the cursor and the one after it leave; a group
// without an index is walked from the run of its first word.
void tryCharacterLed(EngineState &s, int32_t group, const GroupRange &range, MatchSlot &slot) {
  const int32_t cursor = s.inputCursor;
  const bool hasSecond = cursor + 1 < s.inputEnd;
  const Cell second = hasSecond ? s.inputWindow[static_cast<size_t>(cursor) + 1] : Cell{0};
  const CandidateIndex::Lookup found =
      s.candidates.candidates(group, s.match.foldedCell, hasSecond, second);
  if (found.indexed) {
    // The cells after the first, four at a time, for the prefix test: a
    // change whose leading character words differ from them, or run past
    // the input, fails in matchChange before it reaches anything else.
    const int32_t after = cursor + 1;
    if (found.changes.size() >= CandidateIndex::kShortestNarrowedList &&
        tryNarrowed(s, group, found.changes, after, slot))
      return;
    // A single candidate is tried at once: packing would cost more.
    const bool packed =
        found.changes.size() > 1 && static_cast<size_t>(after) + 4 <= s.inputWindow.size();
    uint64_t ahead = 0;
    if (packed)
      for (int k = 0; k < 4; ++k)
        ahead |= static_cast<uint64_t>(s.inputWindow[static_cast<size_t>(after + k)]) << (16 * k);
    const int32_t available = s.inputEnd - after;
    for (size_t i = 0; i < found.changes.size(); ++i) {
      const int32_t change = found.changes[i];
      progressTick(s, change);
      if (packed && ruledOut(found.prefixes[i], ahead, available))
        continue;
      // The forms are of cells, which UTF-8 mode makes characters.
      const SearchStep *steps = s.utf8 ? nullptr : s.candidates.forms().stepsOf(change);
      if (steps ? matchSteps(s, change, steps, after, slot)
                : matchChange(s, change + 1, after, slot))
        return;
    }
    return;
  }
  const auto &list = s.changeList;
  const CodeWord c = static_cast<CodeWord>(s.match.foldedCell);
  auto first =
      std::lower_bound(list.begin() + range.start, list.begin() + range.commandStart, c,
                       [&](int32_t change, CodeWord cell) { return codeAt(s, change) < cell; });
  for (; first != list.begin() + range.commandStart && codeAt(s, *first) == c; ++first) {
    progressTick(s, *first);
    if (matchChange(s, *first + 1, cursor + 1, slot))
      return;
  }
}

} // namespace

void setNarrowedTrialsForTesting(bool on) { narrowedTrials = on; }

int32_t tryGroup(EngineState &s, int32_t group) {
  MatchRecord &m = s.match;
  m.slots[0] = MatchSlot{};
  m.slots[1] = MatchSlot{};
  GroupRange range;
  if (!groupRange(s, group, range))
    return -1;
  const auto &list = s.changeList;
  if (s.inputCursor < s.inputEnd && range.start < range.commandStart)
    tryCharacterLed(s, group, range, m.slots[1]);
  // A change led by endfile can only match where the input has ended and
  // no cell is ahead; elsewhere it is counted as tried and passed over.
  const bool atEnd = s.endOfInput && s.inputCursor == s.inputEnd;
  for (int32_t i = range.commandStart; i < range.end; ++i) {
    const int32_t change = list[static_cast<size_t>(i)];
    progressTick(s, change);
    if (!atEnd && codeAt(s, change) == word(Command::Endfile))
      continue;
    if (matchChange(s, change, s.inputCursor, m.slots[0]))
      break;
  }
  const int32_t winner = chooseSlot(s, m.slots);
  if (winner < 0)
    return -1;
  m.winner = m.slots[winner];
  s.matchGroup = group;
  s.inputCursor += m.winner.length;
  return winner;
}

namespace {

void markLowByte(EngineState &s, Cell cell) { s.firstCharSet[cell & 0xFF] = true; }

// Marks what can begin a command-led change. False when the change can
// match without consuming a cell, so that every position must be tried.
// A change that begins with endfile matches only where no cell is ahead,
// and there the groups are tried without the set: it marks nothing, so
// that a table with an end-of-input change still skips what it cannot
// change.
bool markCommandLedChange(EngineState &s, int32_t pos) {
  if (codeAt(s, pos) == word(Command::Endfile))
    return true;
  for (;;) {
    const CodeWord w = codeAt(s, pos);
    if (w >= 0) {
      markLowByte(s, static_cast<Cell>(w));
      return true;
    }
    switch (static_cast<Command>(w)) {
    case Command::WedgeMark:
      return false;
    case Command::ChangeMark:
      return true;
    case Command::Prec:
    case Command::Precu:
    case Command::Fol:
    case Command::Folu:
    case Command::Wd:
    case Command::Wdu:
      pos += 2;
      break;
    case Command::HighBytePrefix:
      markLowByte(s, static_cast<Cell>(codeAt(s, pos + 1)));
      return true;
    case Command::Any:
    case Command::Anyu:
    case Command::Cont: {
      const CodeWord store = codeAt(s, pos + 1);
      if (!validStore(store))
        return true; // the change can never match
      s.firstCharStores[static_cast<size_t>(store)] = true;
      const std::span<const Cell> cells = storeCells(s, store);
      if (w != word(Command::Cont)) {
        progressCharge(s, cells.size());
        for (Cell cell : cells)
          markLowByte(s, cell);
        return true;
      }
      if (!cells.empty()) {
        markLowByte(s, cells[0]);
        return true;
      }
      pos += 2;
      break;
    }
    default:
      pos += 1 + parameterWordCount(w);
      break;
    }
  }
}

// Lists the set's bytes in firstCharBytes when there are at most four.
void listFirstCharBytes(EngineState &s) {
  int32_t count = 0;
  for (int32_t b = 0; b < 256; ++b) {
    if (!s.firstCharSet[static_cast<size_t>(b)])
      continue;
    if (count == static_cast<int32_t>(s.firstCharBytes.size()))
      return;
    s.firstCharBytes[static_cast<size_t>(count++)] = static_cast<uint8_t>(b);
  }
  s.firstCharByteCount = count;
}

} // namespace

void buildFirstCharSet(EngineState &s) {
  s.firstCharSetValid = true;
  ++s.firstCharBuilds;
  s.firstCharSet.fill(false);
  s.firstCharStores.fill(false);
  s.firstCharByteCount = -1;
  for (int32_t g = 0; g < s.activeGroupCount; ++g) {
    GroupRange range;
    if (!groupRange(s, s.activeGroups[static_cast<size_t>(g)], range))
      continue;
    for (int32_t i = range.start; i < range.commandStart; ++i)
      markLowByte(s, static_cast<Cell>(codeAt(s, s.changeList[static_cast<size_t>(i)])));
    for (int32_t i = range.commandStart; i < range.end; ++i)
      if (!markCommandLedChange(s, s.changeList[static_cast<size_t>(i)])) {
        s.firstCharSet.fill(true);
        return;
      }
  }
  if (s.caseless)
    for (Cell c = 'A'; c <= 'Z'; ++c)
      if (s.firstCharSet[c])
        s.firstCharSet[toLower(c)] = true;
  listFirstCharBytes(s);
}

} // namespace vel
