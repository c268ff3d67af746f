// The search forms of the character-led changes, made at load.
#include "table/search_form.h"

#include <algorithm>
#include <cstdint>

#include "table/engine_state.h"

namespace vel {

void SearchForms::clear() {
  std::vector<int32_t>().swap(firstStep_);
  std::vector<SearchStep>().swap(steps_);
}

void SearchForms::build(const EngineState &s) {
  clear();
  firstStep_.assign(s.code.size(), -1);
  // Every step takes at least one code word.
  steps_.reserve(s.code.size());
  const int32_t limit = std::clamp(s.codeEnd, 0, static_cast<int32_t>(s.code.size()));
  for (const int32_t change : s.changeList)
    if (change >= 0 && change < limit && s.code[static_cast<size_t>(change)] >= 0 &&
        firstStep_[static_cast<size_t>(change)] < 0)
      firstStep_[static_cast<size_t>(change)] = addSteps(s, change + 1);
  steps_.shrink_to_fit();
}

// Appends the steps of the search side from `pos`; the index of the first,
// or -1 when the side holds something that is no step or more words than
// the End step can count.
int32_t SearchForms::addSteps(const EngineState &s, int32_t pos) {
  const CodeWord *code = s.code.data();
  const int32_t limit = std::clamp(s.codeEnd, 0, static_cast<int32_t>(s.code.size()));
  const size_t first = steps_.size();
  for (const int32_t from = pos; pos - from <= UINT16_MAX;) {
    const CodeWord w = pos < limit ? code[pos] : kChangeMark;
    SearchStep step;
    if (w == kWedgeMark) {
      step.kind = StepKind::End;
      step.value = static_cast<uint16_t>(pos - from);
      steps_.push_back(step);
      return static_cast<int32_t>(first);
    }
    CellTest test = CellTest::Prec;
    int16_t store = 0;
    if (w >= 0) {
      step.kind = StepKind::Cell;
      step.value = static_cast<uint16_t>(w);
      ++pos;
    } else if (classifyCellTest(code, limit, pos, test, store)) {
      step.kind = static_cast<StepKind>(test);
      step.value = static_cast<uint16_t>(store);
      pos += 2;
    } else {
      break;
    }
    steps_.push_back(step);
  }
  steps_.resize(first);
  return -1;
}

} // namespace vel
