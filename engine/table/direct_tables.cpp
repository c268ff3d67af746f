// The direct tables' builder.
#include "table/direct_tables.h"

namespace vel {

// Both early returns come before anything is appended, so a group that is turned away keeps its
// `direct` as it was.
void DirectTables::add(const CandidateLists &lists, CandidateGroup &group) {
  constexpr size_t kMostDirectSeconds = 1 << 19;
  if (group.lowRuns < 0)
    return;
  // Stores offsets into `lists.changes` instead of pointers; the lookup must therefore view that
  // same vector.
  const auto rangeOf = [&lists](const CandidateLists::Lookup &found) {
    const int32_t begin = static_cast<int32_t>(found.changes.data() - lists.changes.data());
    return CandidateLists::ListRange{begin, begin + static_cast<int32_t>(found.changes.size())};
  };
  // An exact count made ahead of the fill: three runs with second lists need 768 entries. The
  // budget is shared by all groups, since `directSeconds` already holds the earlier ones.
  size_t seconds = 0;
  for (int32_t r = group.runBegin; r < group.runEnd; ++r)
    if (lists.runs[static_cast<size_t>(r)].secondBegin !=
        lists.runs[static_cast<size_t>(r)].secondEnd)
      seconds += 256;
  if (directSeconds.size() + seconds > kMostDirectSeconds)
    return;
  group.direct = static_cast<int32_t>(direct.size());
  direct.resize(direct.size() + 256);
  for (int32_t first = 0; first < 256; ++first) {
    const int32_t r = lists.lowRuns[static_cast<size_t>(group.lowRuns + first)];
    if (r < 0)
      continue;
    const CandidateLists::Run &run = lists.runs[static_cast<size_t>(r)];
    // This reference stays valid through the loop body because only `directSeconds` grows there,
    // not `direct`.
    DirectFirst &d = direct[static_cast<size_t>(group.direct + first)];
    d.whole = rangeOf(lists.listed(run.begin, run.end));
    d.any = rangeOf(lists.listed(run.anyBegin, run.anyEnd));
    // A first change of one search word and no test matches wherever the
    // run does, and it is the first of every list of the run.
    const CandidateLists::Plain &leading = lists.plains[static_cast<size_t>(run.begin)];
    if (leading.rest == 0 && leading.testCount == 0)
      d.alwaysFirst = run.begin;
    if (run.secondBegin == run.secondEnd)
      continue;
    // Taken before the 256 pushes, so the list for second cell 65 is at `d.seconds + 65`.
    d.seconds = static_cast<int32_t>(directSeconds.size());
    for (int32_t second = 0; second < 256; ++second)
      directSeconds.push_back(rangeOf(lists.bySecondWord(run, static_cast<uint16_t>(second))));
  }
}

// Needs add() to have run for the group. The map is built locally and appended only once all 256
// bytes pass, so one unfit byte leaves the group without a map.
void DirectTables::addCellMap(const std::vector<CodeWord> &code, const CandidateLists &lists,
                              CandidateGroup &group) {
  const PlainLimits &limits = group.plainLimits;
  if (group.direct < 0 || limits.commands || limits.mostStoreTests > 0 ||
      limits.longestReplacement != 1 || limits.mostEmitted != 1)
    return;
  std::vector<Cell> map(256);
  for (int32_t first = 0; first < 256; ++first) {
    map[static_cast<size_t>(first)] = static_cast<Cell>(first);
    if (lists.lowRuns[static_cast<size_t>(group.lowRuns + first)] < 0)
      continue;
    const DirectFirst &d = direct[static_cast<size_t>(group.direct + first)];
    // Here the winner could depend on later cells or on a test, which a map from one byte cannot
    // express.
    if (d.alwaysFirst < 0)
      return;
    const CandidateLists::Plain &only = lists.plains[static_cast<size_t>(d.alwaysFirst)];
    // The bound is tested before the word is read; a negative `replacement` becomes a huge size_t
    // and fails it too. A negative word is not a character.
    if (only.dups || only.replacementLength != 1 || only.emitted != 1 ||
        static_cast<size_t>(only.replacement) >= code.size() ||
        code[static_cast<size_t>(only.replacement)] < 0)
      return;
    map[static_cast<size_t>(first)] =
        static_cast<Cell>(code[static_cast<size_t>(only.replacement)]);
  }
  group.cellMap = static_cast<int32_t>(cellMaps.size());
  cellMaps.insert(cellMaps.end(), map.begin(), map.end());
}

size_t DirectTables::bytes() const {
  return direct.size() * sizeof(DirectFirst) +
         directSeconds.size() * sizeof(CandidateLists::ListRange) + cellMaps.size() * sizeof(Cell);
}

void DirectTables::clear() {
  // Swapping with an empty temporary releases the memory, which vector::clear() would keep as
  // capacity.
  std::vector<DirectFirst>().swap(direct);
  std::vector<CandidateLists::ListRange>().swap(directSeconds);
  std::vector<Cell>().swap(cellMaps);
}

} // namespace vel
