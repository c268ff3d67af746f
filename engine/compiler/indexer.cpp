// Table options, define table, change list, group index and change order.
#include "compiler/indexer.h"

#include <algorithm>
#include <numeric>

#include "compiler/names.h"
#include "table/report.h"

namespace vel {
namespace {

bool validNumber(int32_t n) { return n >= 1 && n <= kMaxNameNumber; }

// Options from the commands of the begin section, up to its first change
// mark.
void readOptions(EngineState &s) {
  s.unsorted = s.binary = s.doublebyte = s.utf8 = false;
  const int32_t size = static_cast<int32_t>(s.code.size());
  // Accepting begin removes its change mark, so only code with a begin section starts with a wedge
  // mark; other tables keep all options off.
  if (size == 0 || s.code[0] != kWedgeMark)
    return;
  for (int32_t i = 1; i < size && s.code[i] != kChangeMark; ++i) {
    switch (static_cast<Command>(s.code[i])) {
    case Command::Unsorted:
      s.unsorted = true;
      break;
    case Command::Binary:
      s.binary = true;
      break;
    case Command::Utf8:
      s.utf8 = true;
      break;
    case Command::Doublebyte:
      s.doublebyte = true;
      if (i + 1 < size) {
        CodeWord &parameter = s.code[i + 1];
        // Rewrites the parameter in the code itself to its low byte: a byte-form word 0xFF81
        // becomes 0x81. The comparison is skipped while leadMinimum is 0.
        parameter = static_cast<CodeWord>(parameter & 0xFF);
        if (s.leadMinimum != 0 && parameter != s.leadMinimum && parameter != s.trailMinimum)
          report(Message::DoublebyteInconsistent);
      }
      break;
    default:
      break;
    }
  }
  if (s.binary && s.doublebyte) {
    s.binary = false;
    report(Message::BinaryWithDoublebyte);
  }
}

// The code end: the end of the code, or its first font mark.
void findCodeEnd(EngineState &s) {
  // Without a font mark the search yields the end iterator, so codeEnd equals the code size.
  const auto font = std::find(s.code.begin(), s.code.end(), word(Command::FontMark));
  s.codeEnd = static_cast<int32_t>(font - s.code.begin());
  if (font != s.code.end())
    report(Message::FontSectionIgnored);
}

// Define bodies into the define table, every other change into the list.
bool listChanges(EngineState &s) {
  s.defineTable.fill(kNoPosition);
  s.changeList.clear();
  // Stops one word early, so the change mark that closes the code is not listed as a change.
  for (int32_t i = 0; i + 1 < s.codeEnd; ++i) {
    if (s.code[i] != kChangeMark)
      continue;
    if (s.code[i + 1] == word(Command::Define)) {
      // The body follows the mark, the define word and the number: a mark at 10 gives 13. A
      // repeated number overwrites the earlier position.
      if (i + 2 < s.codeEnd && validNumber(s.code[i + 2]))
        s.defineTable[static_cast<size_t>(s.code[i + 2])] = i + 3;
      continue;
    }
    if (static_cast<int32_t>(s.changeList.size()) >= kMaxChanges) {
      report(Message::TooManyChanges, kMaxChanges);
      s.fatalError = true;
      return false;
    }
    s.changeList.push_back(i + 1);
  }
  return true;
}

// Splits the change list into groups at the group headers.
bool buildGroupIndex(EngineState &s) {
  s.groupStart.fill(kNoPosition);
  s.groupEnd.fill(kNoPosition);
  s.groupCommandStart.fill(kNoPosition);
  // Zero can stand for no group because valid numbers start at 1.
  int32_t current = 0; // no group yet
  int32_t heaviest = 0;
  const int32_t count = static_cast<int32_t>(s.changeList.size());
  for (int32_t e = 0; e < count; ++e) {
    const int32_t pos = s.changeList[static_cast<size_t>(e)];
    heaviest = std::max(heaviest, searchWeight(s.code.data(), pos, s.codeEnd) / 10);
    // A header is group and its number right before the change mark.
    if (pos < 3 || s.code[pos - 3] != word(Command::Group) || !validNumber(s.code[pos - 2]))
      continue;
    // Puts a change mark where the header begins, so the preceding code ends there. The change
    // list is already built, so this mark adds no entry.
    s.code[pos - 3] = kChangeMark;
    if (current) {
      s.groupEnd[current] = e;
    } else {
      // Changes ahead of the first header go to group 1. If that header is at entry 0, group 1
      // gets the empty range 0 to 0, which the check below still lets a header define; with
      // entries in it, a header numbered 1 is reported as a duplicate.
      s.groupStart[1] = 0;
      s.groupEnd[1] = e;
    }
    const int32_t g = s.code[pos - 2];
    if (s.groupStart[g] != kNoPosition && s.groupStart[g] != s.groupEnd[g]) {
      const std::string name = nameOfNumber(s, Groups, g);
      report(Message::GroupMultiplyDefined, name.c_str());
      s.fatalError = true;
      return false;
    }
    s.groupStart[g] = e;
    current = g;
  }
  // With no header at all, group 1 takes the whole list, even an empty one.
  if (!current) {
    s.groupStart[1] = 0;
    current = 1;
  }
  s.groupEnd[current] = count;
  s.windowMinimum = std::max(heaviest, kMinimumWindow);
  return true;
}

} // namespace

bool indexTable(EngineState &s) {
  readOptions(s);
  findCodeEnd(s);
  // Order matters: listing needs codeEnd, and grouping needs the finished change list. A failed
  // listing skips the grouping.
  return listChanges(s) && buildGroupIndex(s);
}

// Needs the ranges set by indexTable(). Each range is sorted in place, so group bounds stay valid
// while the positions inside them move.
void sortGroups(EngineState &s) {
  struct Entry {
    int32_t position;
    int32_t key;
    int32_t weight;
  };
  std::vector<Entry> entries;
  for (int32_t g = 1; g < kGroupSlots; ++g) {
    const int32_t start = s.groupStart[g];
    const int32_t end = s.groupEnd[g];
    if (start == kNoPosition || end == kNoPosition || end < start)
      continue;
    entries.clear();
    for (int32_t e = start; e < end; ++e) {
      const int32_t pos = s.changeList[static_cast<size_t>(e)];
      const CodeWord first = s.code[pos];
      // A negative first word gets key 0x8000 to sort behind the character words: 98, a command,
      // 97 become 97, 98, command. In an unsorted table all weights are 0, so equal keys keep
      // their table order.
      entries.push_back({pos, first >= 0 ? first : 0x8000,
                         s.unsorted ? 0 : searchWeight(s.code.data(), pos, s.codeEnd)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
      return a.key != b.key ? a.key < b.key : a.weight > b.weight;
    });
    // The end of the range means no command-led change; it also serves below as the not-yet-set
    // value, so only the first such entry is recorded.
    s.groupCommandStart[g] = end;
    for (int32_t e = start; e < end; ++e) {
      const Entry &entry = entries[static_cast<size_t>(e - start)];
      s.changeList[static_cast<size_t>(e)] = entry.position;
      if (entry.key == 0x8000 && s.groupCommandStart[g] == end)
        s.groupCommandStart[g] = e;
    }
  }
}

} // namespace vel
