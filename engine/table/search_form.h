// The search form: the search side of each character-led change after its
// first word as a list of steps (character words, tests of one cell, the
// wedge), made once at load and fixed after it, so that neither the group
// trial nor the plain run decodes search words at every try. Both take the
// same steps in the order of the words. A change with anything else on its
// search side (endfile, cont, any, a run of prec or fol, the u forms, a
// store out of range) has no form and is matched by the general walk.
//
// classifyCellTest() is the one rule of what a test of one cell is; the
// general walk applies it to the words it reaches, the form is made by it.
//
// Entry points: SearchForms::build() with the change list in place;
// stepsOf().
#pragma once

#include <cstdint>
#include <vector>

#include "instructions/code_format.h"

namespace vel {

struct EngineState;

// A test of the cell nearest before the match (prec), of the cell at the
// test's place (fol), or of both (wd), against a store used as a class.
enum class CellTest : uint8_t { Prec, Fol, Wd };

// Whether the command at `pos` of `code` (read up to `limit`, beyond which
// the change mark stands) is a test of one cell: prec, fol or wd of a
// store in range, a prec not followed by another prec or precu and a fol
// not followed by another fol (those make runs that test several cells).
// Outside UTF-8 mode alone, where a test looks at one cell.
inline bool classifyCellTest(const CodeWord *code, int32_t limit, int32_t pos, CellTest &kind,
                             int16_t &store) {
  const CodeWord w = pos >= 0 && pos < limit ? code[pos] : kChangeMark;
  if (w != word(Command::Prec) && w != word(Command::Fol) && w != word(Command::Wd))
    return false;
  const CodeWord parameter = pos + 1 < limit ? code[pos + 1] : kChangeMark;
  const CodeWord after = pos + 2 < limit ? code[pos + 2] : kChangeMark;
  if (parameter < 1 || parameter > kMaxNameNumber)
    return false;
  store = parameter;
  if (w == word(Command::Prec)) {
    kind = CellTest::Prec;
    return after != word(Command::Prec) && after != word(Command::Precu);
  }
  if (w == word(Command::Fol)) {
    kind = CellTest::Fol;
    return after != word(Command::Fol);
  }
  kind = CellTest::Wd;
  return true;
}

// One step of a search form. The three test kinds have CellTest's values.
// A step looks at the cell after the first that the character steps before
// it have reached: a fol or wd looks at that cell, a character step
// compares it and moves on.
enum class StepKind : uint8_t { Prec, Fol, Wd, Cell, End };

struct SearchStep {
  StepKind kind = StepKind::End;
  // The cell, the store, or for the End step the number of code words of
  // the search side after its first.
  uint16_t value = 0;
};

inline CellTest cellTestOf(StepKind kind) { return static_cast<CellTest>(kind); }

// The code position of the replacement of the change at `change` whose
// form ends with `end`: after its first word, the side's words and the
// wedge.
inline int32_t replacementOf(int32_t change, const SearchStep &end) {
  return change + 2 + end.value;
}

class SearchForms {
public:
  // Makes the form of every character-led change of `state`'s change list.
  void build(const EngineState &state);
  void clear();

  // The first step of the form of the change whose first search word is
  // at code position `change`, or null when it has none.
  const SearchStep *stepsOf(int32_t change) const {
    if (change < 0 || static_cast<size_t>(change) >= firstStep_.size())
      return nullptr;
    const int32_t first = firstStep_[static_cast<size_t>(change)];
    return first >= 0 ? steps_.data() + first : nullptr;
  }

  size_t bytes() const {
    return firstStep_.size() * sizeof(int32_t) + steps_.size() * sizeof(SearchStep);
  }

private:
  int32_t addSteps(const EngineState &state, int32_t pos);

  std::vector<int32_t> firstStep_; // per code position: into steps_, -1 none
  std::vector<SearchStep> steps_;
};

} // namespace vel
