// The candidate lists' builder: runs by first search word, lists by
// second search word, the prefixes and plain forms of their entries.
#include "table/candidate_lists.h"

#include <algorithm>
#include <cstdint>

#include "instructions/code_format.h"
#include "table/index_code.h"

namespace vel {
namespace {

// Runs shorter than this are walked whole: a list lookup would cost more
// than the compares it saves.
constexpr int32_t kShortestListedRun = 4;
// Runs at least this long get a table of 256 list numbers (1 KB), so at
// most one such table per 16 changes.
constexpr int32_t kShortestTabledRun = 16;

bool storeInRange(CodeWord store) { return store >= 1 && store <= kMaxNameNumber; }

// Marks a replacement the fast way runs (character words, dup words, incr
// of stores in range, each store once, and store of a store in range as
// its last word) from `from`, with the cells it emits for a match of
// `rest` + 1 cells; leaves any other unmarked.
void notePlainReplacement(const EngineState &s, int32_t from, CandidateLists::Plain &plain) {
  int32_t emitted = 0;
  bool dups = false;
  StoreList incremented;
  int32_t q = from;
  for (;; ++q) {
    const CodeWord w = indexedWordAt(s, q);
    if (w == kChangeMark)
      break;
    if (w == word(Command::Dup)) {
      dups = true;
      emitted += plain.rest + 1;
    } else if (w >= 0) {
      ++emitted;
    } else if (w == word(Command::Incr) && storeInRange(indexedWordAt(s, q + 1))) {
      const int16_t store = static_cast<int16_t>(indexedWordAt(s, q + 1));
      if (incremented.holds(store) || !incremented.add(store))
        return;
      dups = true;
      ++q;
    } else if (w == word(Command::Store) && storeInRange(indexedWordAt(s, q + 1)) &&
               indexedWordAt(s, q + 2) == kChangeMark) {
      dups = true;
      ++q;
    } else {
      return;
    }
  }
  plain.plainReplacement = true;
  plain.dups = dups;
  plain.emitted = emitted;
  plain.replacementLength = q - from;
}

// The lines the debug callbacks report for a plain change: the line of its
// replacement position, and whether each replacement word lies on it.
void notePlainLines(const EngineState &s, CandidateLists::Plain &plain) {
  plain.line = lineOfPosition(s.lineTable, plain.replacement);
  // The line is the number of line-table entries not greater than the
  // position, and the entries never decrease: the words lie on it when the
  // next entry, if any, is past the last of them.
  const size_t next = static_cast<size_t>(plain.line);
  if (plain.replacementLength > 1 && next < s.lineTable.size())
    plain.wordsOnOneLine =
        s.lineTable[next] > static_cast<uint32_t>(plain.replacement + plain.replacementLength - 1);
}

} // namespace

// The plain form of the change whose first search word is at `pos`, made
// from its search form: character words, then the tests of one cell.
CandidateLists::Plain plainChange(const EngineState &s, const SearchForms &forms, int32_t pos) {
  CandidateLists::Plain plain;
  const SearchStep *step = forms.stepsOf(pos);
  if (!step)
    return plain;
  int32_t rest = 0;
  for (; step->kind == StepKind::Cell; ++step)
    ++rest;
  for (; step->kind != StepKind::End; ++step) {
    if (step->kind == StepKind::Cell || plain.testCount == CandidateLists::Plain::kMostTests)
      return CandidateLists::Plain{};
    CandidateLists::PlainTest &test = plain.tests[plain.testCount++];
    test.kind = cellTestOf(step->kind);
    test.store = static_cast<int16_t>(step->value);
  }
  plain.rest = rest;
  plain.replacement = replacementOf(pos, *step);
  notePlainReplacement(s, plain.replacement, plain);
  notePlainLines(s, plain);
  return plain;
}

// Adds the run of change list entries [from, to), which share `first`.
void CandidateLists::addRun(const EngineState &s, CodeWord first, int32_t from, int32_t to) {
  Run run{};
  run.first = first;
  const auto here = [this] { return static_cast<int32_t>(changes.size()); };
  const auto positionOf = [&](int32_t k) { return s.changeList[static_cast<size_t>(from + k)]; };
  // The changes (by place in the run) with a character as second word, in
  // order of that word and then of the run, and those without, in run order.
  std::vector<std::pair<CodeWord, int32_t>> bySecond;
  std::vector<int32_t> anySecond;
  run.begin = here();
  for (int32_t k = 0; k < to - from; ++k) {
    changes.push_back(positionOf(k));
    const CodeWord second = indexedWordAt(s, positionOf(k) + 1);
    if (second >= 0)
      bySecond.emplace_back(second, k);
    else
      anySecond.push_back(k);
  }
  run.end = here();
  run.anyBegin = here();
  for (int32_t k : anySecond)
    changes.push_back(positionOf(k));
  run.anyEnd = here();

  std::sort(bySecond.begin(), bySecond.end());
  size_t distinct = 0;
  for (size_t i = 0; i < bySecond.size(); ++i)
    distinct += i == 0 || bySecond[i].first != bySecond[i - 1].first;
  const int64_t length = to - from;
  const int64_t listEntries =
      static_cast<int64_t>(bySecond.size()) + static_cast<int64_t>(anySecond.size() * distinct);
  if (length < kShortestListedRun || listEntries > kMostListEntriesPerChange * length) {
    runs.push_back(run);
    return;
  }
  run.secondBegin = static_cast<int32_t>(seconds.size());
  for (size_t i = 0; i < bySecond.size();) {
    // The changes of one second word merged with those of any second word.
    const int32_t listBegin = here();
    size_t a = 0;
    size_t j = i;
    for (; j < bySecond.size() && bySecond[j].first == bySecond[i].first; ++j) {
      for (; a < anySecond.size() && anySecond[a] < bySecond[j].second; ++a)
        changes.push_back(positionOf(anySecond[a]));
      changes.push_back(positionOf(bySecond[j].second));
    }
    for (; a < anySecond.size(); ++a)
      changes.push_back(positionOf(anySecond[a]));
    seconds.push_back({bySecond[i].first, listBegin, here()});
    i = j;
  }
  run.secondEnd = static_cast<int32_t>(seconds.size());
  // Long runs find their list for a second cell below 256 in a table.
  if (length >= kShortestTabledRun) {
    run.secondTable = static_cast<int32_t>(secondTables.size());
    secondTables.resize(secondTables.size() + 256, -1);
    for (int32_t l = run.secondBegin; l < run.secondEnd; ++l) {
      const CodeWord value = seconds[static_cast<size_t>(l)].second;
      if (value < 256)
        secondTables[static_cast<size_t>(run.secondTable + value)] = l;
    }
  }
  runs.push_back(run);
}

void CandidateLists::addPrefixes(const EngineState &s) {
  prefixes.reserve(changes.size());
  for (int32_t pos : changes) {
    Prefix prefix;
    for (; prefix.count < 4 && indexedWordAt(s, pos + 1 + prefix.count) >= 0; ++prefix.count)
      prefix.cells |=
          static_cast<uint64_t>(static_cast<uint16_t>(indexedWordAt(s, pos + 1 + prefix.count)))
          << (16 * prefix.count);
    prefix.mask = prefix.count == 4 ? ~uint64_t{0} : (uint64_t{1} << (16 * prefix.count)) - 1;
    prefixes.push_back(prefix);
  }
}

// A change stands in several lists; its plain form is made once, at its
// first entry.
void CandidateLists::addPlains(const EngineState &s, const SearchForms &forms,
                               std::vector<int32_t> &plainOf) {
  plains.reserve(changes.size());
  for (int32_t pos : changes) {
    int32_t *first = pos >= 0 && static_cast<size_t>(pos) < plainOf.size()
                         ? &plainOf[static_cast<size_t>(pos)]
                         : nullptr;
    if (first && *first >= 0) {
      plains.push_back(plains[static_cast<size_t>(*first)]);
      continue;
    }
    if (first)
      *first = static_cast<int32_t>(plains.size());
    plains.push_back(plainChange(s, forms, pos));
  }
}

// A second cell that the run's table does not cover: a search of its lists.
CandidateLists::Lookup CandidateLists::bySecondWord(const Run &run, uint16_t second) const {
  // No character word equals a cell above 0x7FFF.
  if (second > 0x7FFF)
    return listed(run.anyBegin, run.anyEnd);
  const auto begin = seconds.begin() + run.secondBegin;
  const auto end = seconds.begin() + run.secondEnd;
  const auto list =
      std::lower_bound(begin, end, static_cast<CodeWord>(second),
                       [](const SecondList &l, CodeWord value) { return l.second < value; });
  if (list != end && list->second == static_cast<CodeWord>(second))
    return listed(list->begin, list->end);
  return listed(run.anyBegin, run.anyEnd);
}

size_t CandidateLists::bytes() const {
  return runs.size() * sizeof(Run) + lowRuns.size() * sizeof(int32_t) +
         seconds.size() * sizeof(SecondList) + secondTables.size() * sizeof(int32_t) +
         changes.size() * sizeof(int32_t) + prefixes.size() * sizeof(Prefix) +
         plains.size() * sizeof(Plain);
}

void CandidateLists::clear() {
  std::vector<Run>().swap(runs);
  std::vector<int32_t>().swap(lowRuns);
  std::vector<SecondList>().swap(seconds);
  std::vector<int32_t>().swap(secondTables);
  std::vector<int32_t>().swap(changes);
  std::vector<Prefix>().swap(prefixes);
  std::vector<Plain>().swap(plains);
}

} // namespace vel
